// The host program's name, from the command it was started by.
#include "program_name.h"

#include <cstring>

namespace {
std::string& name() {
    static std::string taken;
    return taken;
}
}  // namespace

void take_program_name(const char* argv0, const char* otherwise) {
    const char* slash = argv0 ? std::strrchr(argv0, '/') : nullptr;
    const char* base = slash ? slash + 1 : argv0;
    name() = base && *base ? base : otherwise;
}

const std::string& program_name() { return name(); }
