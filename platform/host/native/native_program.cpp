// Loading a stand-in program built as a shared object.
#include "native_program.h"

#include <dlfcn.h>

std::unique_ptr<NativeProgram> NativeProgram::load(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<NativeProgram> program(new NativeProgram);
    program->library_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!program->library_) {
        const char* reason = dlerror();
        error = reason ? reason : "not a shared object";
        return nullptr;
    }
    program->main_ = reinterpret_cast<ProgramMain>(dlsym(program->library_, "program_main"));
    // Returning from here destroys program, whose destructor closes the library just opened.
    if (!program->main_) {
        error = file.string() + " has no program_main";
        return nullptr;
    }
    if (auto* need = static_cast<const uint16_t*>(dlsym(program->library_, "program_paragraphs")))
        program->paragraphs_ = *need;
    return program;
}

NativeProgram::~NativeProgram() {
    if (library_) dlclose(library_);
}
