#pragma once
// DOS on the virtual PC, given the machine and the BIOS it runs on: the
// memory arena, processes and their loading and ending, the folder and its
// open files, console output, and character input from the BIOS's buffer.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos_arena.h"
#include "program_image.h"
#include "regular_file.h"

class Bios;
class Machine;

// Where keys come from while a program waits for one: the face.
class KeySource {
public:
    virtual ~KeySource() = default;
    // The BIOS's buffer is empty and a program waits in character input:
    // press a key, or let time pass.
    virtual void on_key_wait() = 0;
};

class Dos {
public:
    static constexpr uint16_t arena_first_segment = 0x0600;
    static constexpr uint16_t arena_end_segment = 0xA000;

    // `folder` is the current folder, where programs find their files.
    Dos(Machine& machine, Bios& bios, std::filesystem::path folder);
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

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
    // The file DOS finds under a bare name in `folder`, or nothing.
    static std::filesystem::path find_in_folder(const std::filesystem::path& folder, const std::string& dos_name);

    // --- the services, as the platform calls ask for them ---
    DosArena arena;
    uint16_t current_psp() const;
    uint16_t allocate(uint16_t paragraphs, uint16_t* segment);
    uint16_t free(uint16_t segment);
    uint16_t resize(uint16_t segment, uint16_t paragraphs);
    uint16_t open_read(const std::string& name, uint16_t* handle);
    // Into host memory at `host_to`, or, if that is null, the machine's at `linear_to`.
    uint16_t read(uint16_t handle, uint8_t* host_to, uint32_t linear_to, uint16_t count, uint16_t* bytes_read);
    uint16_t seek_start(uint16_t handle);
    uint16_t close(uint16_t handle);
    uint16_t exec(const std::string& name, uint16_t environment_segment);
    void print(const char* text);
    uint8_t read_key();
    [[noreturn]] void terminate(uint8_t return_code);

    // --- keyboard and console ---
    // Without a source of keys, a program that waits for one stops the machine.
    void set_key_source(KeySource* source) { key_source_ = source; }
    // A program is inside character input, waiting for a key.
    bool reading_key() const { return reading_key_; }
    // Everything written to standard output, for recorders and tests.
    const std::string& console_text() const { return console_text_; }
    void set_console_echo(bool echo) { console_echo_ = echo; }

private:
    struct Process {
        uint16_t psp = 0;
    };
    struct BuiltinProgram {
        ProgramMain main;
        uint16_t paragraphs;
    };

    void start_process(Process& p, uint16_t parent_psp, uint16_t environment_segment, uint16_t program_block,
                       uint16_t block_size, const std::string& name);
    int enter(Process& p, ProgramMain main);
    uint16_t load_blocks(uint16_t source_environment, uint16_t* environment_segment, uint16_t* psp, uint16_t* size);
    std::filesystem::path find_file(const std::string& dos_name) const;

    Machine& machine_;
    Bios& bios_;
    std::filesystem::path folder_;
    KeySource* key_source_ = nullptr;
    std::vector<std::unique_ptr<Process>> processes_;
    std::map<uint16_t, FileHandle> files_;
    std::map<std::string, BuiltinProgram> builtins_;
    std::map<std::string, ProgramImage> images_;
    std::map<std::string, std::filesystem::path> mapped_files_;
    std::optional<uint8_t> pending_scan_;  // the second read of a key without ASCII code
    bool reading_key_ = false;
    std::string console_text_;
    bool console_echo_ = false;
};
