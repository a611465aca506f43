#pragma once
// A program built for this machine as a shared object that exports
// program_main (and program_paragraphs, the memory it needs), loaded into
// the process. It runs as native code with the user's rights, outside
// anything the virtual PC can watch or stop: for the stand-ins that tests
// and tools build themselves, never for a file that came from elsewhere.
// The executable must export the platform calls (ENABLE_EXPORTS).
#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/dos/program_image.h"

class NativeProgram {
public:
    // Nothing, with the reason in `error`, if the file is no such program.
    static std::unique_ptr<NativeProgram> load(const std::filesystem::path& file, std::string& error);
    ~NativeProgram();
    NativeProgram(const NativeProgram&) = delete;
    NativeProgram& operator=(const NativeProgram&) = delete;

    ProgramMain main() const { return main_; }
    uint16_t paragraphs() const { return paragraphs_; }

private:
    NativeProgram() = default;
    void* library_ = nullptr;
    ProgramMain main_ = nullptr;
    uint16_t paragraphs_ = 0x1000;  // a .COM program's 64 KB, unless it says more
};
