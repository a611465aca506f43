// The --module option's file, checked as DOS will open it.
#include "module_option.h"

#include <cerrno>
#include <cstring>

#include "platform/host/dos/regular_file.h"

std::string unreadable_file(const std::string& path) {
    if (path.empty()) return "no file named";
    OpenedFile opened = open_regular_file(path);
    if (opened.file) return {};
    if (opened.not_regular) return "not a regular file";
    return opened.error == ENOENT ? "no such file" : std::strerror(opened.error);
}

std::string unreadable_module(const std::string& path, const std::string& why) {
    return "--module: cannot read " + path + ": " + why;
}
