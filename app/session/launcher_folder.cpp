// The folder a host program runs the launcher in, and what it lacks.
#include "launcher_folder.h"

#include <system_error>

#include "launcher/launcher_texts.h"
#include "platform/host/virtual_pc.h"

namespace {
bool holds(const std::filesystem::path& folder, const char* name) {
    return !Dos::find_in_folder(folder, name).empty();
}
}  // namespace

std::filesystem::path program_folder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path own_files_folder(const std::filesystem::path& program_folder) {
    std::error_code ec;
    std::filesystem::path installed = program_folder.parent_path() / "share" / PACKAGE_NAME;
    if (program_folder.filename() == "bin" && std::filesystem::is_directory(installed, ec)) return installed;
    return program_folder;
}

std::filesystem::path launcher_folder(const std::filesystem::path& current,
                                      const std::filesystem::path& program_folder) {
    if (holds(current, module_file_name) || holds(current, intro_file_name)) return current;
    return program_folder;
}

std::string missing_files_line(const std::filesystem::path& folder, bool module_given) {
    bool module = module_given || holds(folder, module_file_name), intro = holds(folder, intro_file_name);
    if (module && intro) return {};
    std::string where = " in " + folder.string() + ": ";
    if (!module && !intro)
        return std::string("no ") + module_file_name + " and no " + intro_file_name + where +
               "no music, no intro, straight to the closing message";
    if (!module) return std::string("no ") + module_file_name + where + "the intro runs without music";
    return std::string("no ") + intro_file_name + where + "no intro, straight to the closing message";
}
