#pragma once
// The virtual PC: the machine, and the BIOS's and DOS's services that run on
// it, bound to the platform calls of the thread that runs it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "face.h"
#include "platform/host/bios/bios.h"
#include "platform/host/dos/dos_arena.h"
#include "platform/host/dos/program_image.h"
#include "platform/host/dos/regular_file.h"
#include "platform/host/machine/machine.h"

// Thrown to unwind a program that terminates.
struct ProgramTerminated {
    uint8_t return_code;
};

class VirtualPc : MachineFace {
public:
    static constexpr uint16_t arena_first_segment = 0x0600;
    static constexpr uint16_t arena_end_segment = 0xA000;

    explicit VirtualPc(std::filesystem::path folder = std::filesystem::current_path(), MachineConfig config = {});
    ~VirtualPc();
    VirtualPc(const VirtualPc&) = delete;
    VirtualPc& operator=(const VirtualPc&) = delete;

    // The machine the platform calls of this thread go to. Inline: every
    // port access of the programs asks for it.
    static VirtualPc& current() {
        VirtualPc* pc = current_machine;
        if (!pc) [[unlikely]]
            no_machine();
        return *pc;
    }

    Machine machine;
    Bios bios;

    // The face the run is shown on and driven from, or none.
    void set_face(Face* face);
    Face* face() const { return face_; }

    // Runs a program as if DOS had loaded it from the command line; returns
    // its return code, or the halt status if the run was stopped.
    int run(ProgramMain main, const std::string& name);
    // Programs that exec finds by name before it looks in the folder (tests
    // and stand-ins), each with the memory it needs from its own segment on.
    void add_builtin_program(const std::string& name, ProgramMain main, uint16_t paragraphs = 0x1000);
    // A program linked into the executable that exec runs when the folder
    // holds its image. Any other file exec finds fails as one that is not a
    // program: nothing from the folder is ever run.
    void add_program_image(const ProgramImage& image);
    // One name of the folder served from `file` instead, wherever that lies:
    // a module given on the command line. The programs still name nothing
    // but bare names, and this one opens only `file`.
    void map_file(const std::string& name, std::filesystem::path file);

    // --- DOS ---
    DosArena arena;
    uint16_t current_psp() const;
    uint16_t dos_allocate(uint16_t paragraphs, uint16_t* segment);
    uint16_t dos_free(uint16_t segment);
    uint16_t dos_resize(uint16_t segment, uint16_t paragraphs);
    uint16_t dos_open_read(const std::string& name, uint16_t* handle);
    uint16_t dos_read(uint16_t handle, uint8_t* host_to, uint32_t linear_to, uint16_t count, uint16_t* bytes_read);
    uint16_t dos_seek_start(uint16_t handle);
    uint16_t dos_close(uint16_t handle);
    uint16_t dos_exec(const std::string& name, uint16_t environment_segment);
    // The file DOS finds under a bare name in `folder`, or nothing.
    static std::filesystem::path find_in_folder(const std::filesystem::path& folder, const std::string& dos_name);
    void dos_print(const char* text);
    uint8_t dos_read_key();
    [[noreturn]] void dos_terminate(uint8_t return_code);

    // --- keyboard and console ---
    // A program is inside DOS's character input, waiting for a key.
    bool reading_key() const { return reading_key_; }
    // Everything written to standard output, for recorders and tests.
    const std::string& console_text() const { return console_text_; }
    void set_console_echo(bool echo) { console_echo_ = echo; }

private:
    static thread_local constinit VirtualPc* current_machine;
    [[noreturn]] static void no_machine();

    struct Process {
        uint16_t psp = 0;
    };
    struct BuiltinProgram {
        ProgramMain main;
        uint16_t paragraphs;
    };

    void on_frame() override;
    bool on_pace() override;
    void start_process(Process& p, uint16_t parent_psp, uint16_t environment_segment, uint16_t program_block,
                       uint16_t block_size, const std::string& name);
    int enter(Process& p, ProgramMain main);
    uint16_t load_blocks(uint16_t source_environment, uint16_t* environment_segment, uint16_t* psp, uint16_t* size);
    std::filesystem::path find_file(const std::string& dos_name) const;

    std::filesystem::path folder_;
    Face* face_ = nullptr;
    std::vector<std::unique_ptr<Process>> processes_;
    std::map<uint16_t, FileHandle> files_;
    std::map<std::string, BuiltinProgram> builtins_;
    std::map<std::string, ProgramImage> images_;
    std::map<std::string, std::filesystem::path> mapped_files_;
    std::optional<uint8_t> pending_scan_;  // the second read of a key without ASCII code
    bool reading_key_ = false;
    std::string console_text_;
    bool console_echo_ = false;
    VirtualPc* previous_current_ = nullptr;
};
