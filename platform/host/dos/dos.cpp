// DOS: memory blocks, files, console, keyboard, loading and ending programs.
#include "dos.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/dos_services.h"
#include "platform/host/bios/bios.h"
#include "platform/host/machine/machine.h"

namespace {
constexpr uint16_t environment_paragraphs = 0x10;
constexpr uint16_t smallest_program_block = 0x1000;  // a .COM program's 64 KB segment
constexpr uint16_t first_file_handle = 5;            // 0..4 are the standard devices
constexpr char environment[] = "COMSPEC=Z:\\COMMAND.COM\0PATH=Z:\\\0";

// Thrown to unwind a program that terminates.
struct ProgramTerminated {
    uint8_t return_code;
};

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

Dos::Dos(Machine& machine, Bios& bios, std::filesystem::path folder)
    : arena(arena_first_segment, arena_end_segment), machine_(machine), bios_(bios), folder_(std::move(folder)) {}

uint16_t Dos::current_psp() const { return processes_.empty() ? 0 : processes_.back()->psp; }

// --- memory ---

uint16_t Dos::allocate(uint16_t paragraphs, uint16_t* segment) {
    machine_.spend(Machine::software_interrupt_cost);
    DosArena::Result r = arena.allocate(paragraphs, current_psp());
    if (r.error == 0) *segment = r.segment;
    return r.error;
}

uint16_t Dos::free(uint16_t segment) {
    machine_.spend(Machine::software_interrupt_cost);
    return arena.free(segment);
}

uint16_t Dos::resize(uint16_t segment, uint16_t paragraphs) {
    machine_.spend(Machine::software_interrupt_cost);
    return arena.resize(segment, paragraphs).error;
}

// --- files ---

// Only a name: what it leads to is looked at once it is open.
std::filesystem::path Dos::find_file(const std::string& dos_name) const {
    if (auto mapped = mapped_files_.find(upper(dos_name)); mapped != mapped_files_.end()) return mapped->second;
    return find_in_folder(folder_, dos_name);
}

std::filesystem::path Dos::find_in_folder(const std::filesystem::path& folder, const std::string& dos_name) {
    // A bare name, matched as DOS does, without regard to case; anything
    // that names another folder is not found. The listing only picks the
    // name: what it leads to is looked at once it is open.
    if (dos_name.empty() || dos_name.find_first_of("/\\:") != std::string::npos || dos_name == "." ||
        dos_name == "..")
        return {};
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (upper(entry.path().filename().string()) == upper(dos_name)) return entry.path();
    }
    return {};
}

uint16_t Dos::open_read(const std::string& name, uint16_t* handle) {
    machine_.spend(Machine::software_interrupt_cost);
    std::filesystem::path path = find_file(name);
    if (path.empty()) return dos_error::file_not_found;
    FileHandle file = open_regular_file(path).file;
    if (!file) return dos_error::file_not_found;
    uint16_t h = first_file_handle;
    while (files_.count(h)) ++h;
    files_[h] = std::move(file);
    *handle = h;
    return 0;
}

uint16_t Dos::read(uint16_t handle, uint8_t* host_to, uint32_t linear_to, uint16_t count, uint16_t* bytes_read) {
    machine_.spend(Machine::software_interrupt_cost);
    *bytes_read = 0;
    auto it = files_.find(handle);
    if (it == files_.end()) return dos_error::invalid_handle;
    std::vector<uint8_t> buffer(count);
    size_t n = std::fread(buffer.data(), 1, count, it->second.get());
    if (host_to) {
        std::memcpy(host_to, buffer.data(), n);
    } else {
        for (size_t i = 0; i < n; ++i) machine_.memory.write8(linear_to + static_cast<uint32_t>(i), buffer[i]);
    }
    *bytes_read = static_cast<uint16_t>(n);
    return 0;
}

uint16_t Dos::seek_start(uint16_t handle) {
    machine_.spend(Machine::software_interrupt_cost);
    auto it = files_.find(handle);
    if (it == files_.end()) return dos_error::invalid_handle;
    std::fseek(it->second.get(), 0, SEEK_SET);
    return 0;
}

uint16_t Dos::close(uint16_t handle) {
    machine_.spend(Machine::software_interrupt_cost);
    return files_.erase(handle) ? 0 : dos_error::invalid_handle;
}

// --- console and keyboard ---

void Dos::print(const char* text) {
    machine_.spend(Machine::software_interrupt_cost);
    for (const char* c = text; *c != '$'; ++c) {
        console_text_ += *c;
        if (console_echo_) std::fputc(*c, stdout);
        bios_.teletype(static_cast<uint8_t>(*c));
    }
    if (console_echo_) std::fflush(stdout);
}

uint8_t Dos::read_key() {
    machine_.spend(Machine::software_interrupt_cost);
    // A key without an ASCII code comes as 0 and then, on the next call, its scan code.
    if (pending_scan_) {
        uint8_t scan = *pending_scan_;
        pending_scan_.reset();
        return scan;
    }
    reading_key_ = true;
    while (!bios_.keys_queued()) {
        if (!key_source_) {
            std::fprintf(stderr, "virtual PC: a program waits for a key and no keyboard is attached\n");
            machine_.halt(3);
        }
        key_source_->on_key_wait();
        if (!bios_.keys_queued()) machine_.spend(1'000'000);
    }
    reading_key_ = false;
    uint16_t key = *bios_.take_key();
    auto ascii = static_cast<uint8_t>(key);
    if (ascii == 0) pending_scan_ = static_cast<uint8_t>(key >> 8);
    return ascii;
}

// --- programs ---

void Dos::add_builtin_program(const std::string& name, ProgramMain main, uint16_t paragraphs) {
    builtins_[upper(name)] = BuiltinProgram{main, paragraphs};
}

void Dos::add_program_image(const ProgramImage& image) { images_[upper(image.name)] = image; }

void Dos::map_file(const std::string& name, std::filesystem::path file) {
    mapped_files_[upper(name)] = std::move(file);
}

void Dos::start_process(Process& p, uint16_t parent_psp, uint16_t environment_segment, uint16_t program_block,
                        uint16_t block_size, const std::string&) {
    p.psp = program_block;
    uint32_t psp = Memory::linear(program_block, 0);
    for (uint32_t i = 0; i < 0x100; ++i) machine_.memory.write8(psp + i, 0);
    machine_.memory.write16(psp + 0x00, 0x20CD);  // INT 20h, as every PSP starts
    machine_.memory.write16(psp + 0x02, static_cast<uint16_t>(program_block + block_size));
    machine_.memory.write16(psp + 0x16, parent_psp);
    machine_.memory.write16(psp + 0x2C, environment_segment);
    machine_.memory.write8(psp + 0x80, 0);  // empty command tail
    machine_.memory.write8(psp + 0x81, 0x0D);
}

int Dos::enter(Process& p, ProgramMain main) {
    (void)p;
    try {
        main();
        return 0;
    } catch (const ProgramTerminated& t) {
        return t.return_code;
    }
}

// DOS gives a starting program an environment block and then the largest
// free block, as for a .COM image; both belong to the program's PSP.
uint16_t Dos::load_blocks(uint16_t source_environment, uint16_t* environment_segment, uint16_t* psp,
                          uint16_t* size) {
    DosArena::Result env = arena.allocate(environment_paragraphs, 0xFFFF);
    if (env.error) return dos_error::not_enough_memory;
    uint16_t largest = arena.largest_free();
    if (largest < smallest_program_block) {
        arena.free(env.segment);
        return dos_error::not_enough_memory;
    }
    DosArena::Result block = arena.allocate(largest, 0xFFFF);
    arena.set_owner(env.segment, block.segment);
    arena.set_owner(block.segment, block.segment);
    for (uint32_t i = 0; i < environment_paragraphs * 16u; ++i) {
        uint8_t byte = source_environment       ? machine_.memory.read8(Memory::linear(source_environment, i))
                       : i < sizeof environment ? static_cast<uint8_t>(environment[i])
                                                : 0;
        machine_.memory.write8(Memory::linear(env.segment, i), byte);
    }
    *environment_segment = env.segment;
    *psp = block.segment;
    *size = largest;
    return 0;
}

int Dos::run(ProgramMain main, const std::string& name) {
    try {
        uint16_t env = 0, psp = 0, size = 0;
        if (load_blocks(0, &env, &psp, &size)) return dos_error::not_enough_memory;
        auto p = std::make_unique<Process>();
        start_process(*p, 0, env, psp, size, name);
        Process& proc = *p;
        processes_.push_back(std::move(p));
        int code = enter(proc, main);
        arena.free_owned_by(proc.psp);
        processes_.pop_back();
        return code;
    } catch (const MachineHalted& h) {
        processes_.clear();
        return h.status;
    }
}

uint16_t Dos::exec(const std::string& name, uint16_t environment_segment) {
    machine_.spend(Machine::software_interrupt_cost);
    ProgramMain main = nullptr;
    uint16_t needed = smallest_program_block;
    if (auto b = builtins_.find(upper(name)); b != builtins_.end()) {
        main = b->second.main;
        needed = b->second.paragraphs;
    } else {
        std::filesystem::path path = find_file(name);
        if (path.empty()) return dos_error::file_not_found;
        // A file is only a sign: the program it names must be linked in.
        auto image = images_.find(upper(name));
        if (image == images_.end() || !holds_image(path, image->second)) return dos_error::invalid_format;
        main = image->second.main;
        needed = image->second.paragraphs;
    }
    uint16_t parent = current_psp();
    uint16_t source_env = environment_segment ? environment_segment
                                              : machine_.memory.read16(Memory::linear(parent, 0x2C));
    uint16_t env = 0, psp = 0, size = 0;
    if (uint16_t error = load_blocks(source_env, &env, &psp, &size)) return error;
    auto p = std::make_unique<Process>();
    start_process(*p, parent, env, psp, size, name);
    Process& proc = *p;
    processes_.push_back(std::move(p));
    // A program given less memory than it needs ends at once, with return
    // code FFh, as its DOS start-up does.
    if (size >= needed) enter(proc, main);
    // Ending a program frees everything it owned, as DOS does.
    arena.free_owned_by(proc.psp);
    processes_.pop_back();
    return 0;
}

void Dos::terminate(uint8_t return_code) {
    machine_.spend(Machine::software_interrupt_cost);
    throw ProgramTerminated{return_code};
}
