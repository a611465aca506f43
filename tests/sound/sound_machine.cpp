/*
 * Runs code as a DOS program on a virtual PC and watches what it does to the ports and to memory.
 * A load passes from write_file, which puts the module in the machine's temporary folder, through
 * run to module_load, while the port trace listens on the bus. MemoryFence copies memory before a
 * load and compares it afterwards. The player record and program_body are shared by the whole
 * process, so machines are used one at a time.
 */
#include "sound_machine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "launcher/loader/module_loader.h"
#include "launcher/player/player_state.h"
#include "platform/dos_services.h"

namespace fs = std::filesystem;

namespace {
// The machine is started with a plain function that takes no arguments, so the body to run reaches
// it through this variable.
std::function<void()> program_body;

void program_main_for_tests() {
    // 1000h paragraphs of 16 bytes are 64 KB; the rest goes back to DOS, for the body to allocate
    // from.
    dos_resize(program_segment(), 0x1000);  // as the launcher does first
    program_body();
}
}  // namespace

std::string describe(const PortAccess& a) {
    char text[48];
    // A 16-bit write of 1234h to port 344h reads "out16 344h <- 1234h", an 8-bit read of 5 from
    // port 343h "in8 343h -> 05h".
    std::snprintf(text, sizeof text, "%s%s %03Xh %s %0*Xh", a.write ? "out" : "in", a.wide ? "16" : "8", a.port,
                  a.write ? "<-" : "->", a.wide ? 4 : 2, a.value);
    return text;
}

std::string describe(const std::vector<PortAccess>& trace) {
    std::string all;
    for (const PortAccess& a : trace) all += describe(a) + "\n";
    return all;
}

TempFolder::TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "sound";
    // Parameterized tests have slashes in their names, which would make extra folder levels.
    for (char& c : name)
        if (c == '/') c = '_';
    // The process id keeps test programs running side by side out of each other's folders.
    path_ = fs::temp_directory_path() / ("sound-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void PortTrace::on_port(uint16_t port, bool write, bool wide, uint16_t value) {
    if (recording) accesses.push_back({port, write, wide, value});
    // Reached with recording off too, so the memory counters stay right during long loads.
    if (!write || card_base_ == 0) return;
    // Offsets are from the base port: with the card at 240h, port 343h is case 103h.
    switch (static_cast<uint16_t>(port - card_base_)) {
    case 0x103: selected_ = static_cast<uint8_t>(value); break;
    case 0x104:
        // Register 43h replaces the low 16 bits of the address and 44h bits 16 to 23, each keeping
        // the other part.
        if (wide && selected_ == 0x43) address_ = (address_ & 0xFF0000) | value;
        break;
    case 0x105:
        if (selected_ == 0x44) address_ = (address_ & 0xFFFF) | (static_cast<uint32_t>(value & 0xFF) << 16);
        break;
    case 0x107:
        ++card_memory_writes;
        // A data write does not advance the address; the driver sets it anew.
        highest_card_address = std::max(highest_card_address, address_);
        break;
    default: break;
    }
}

SoundMachine::SoundMachine(uint16_t card_base)
    : pc(folder.path(), MachineConfig{card_base}), card(pc.card), trace(card_base) {
    player = PlayerState{};
    pc.ports.set_observer(&trace);
}

// Detached before the members go, since the trace is destroyed before the PC that calls it.
SoundMachine::~SoundMachine() { pc.ports.set_observer(nullptr); }

void SoundMachine::write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder.path() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void SoundMachine::run(const std::function<void()>& body) {
    program_body = body;
    pc.run(program_main_for_tests, "LAUNCHER.COM");
    program_body = nullptr;
}

void SoundMachine::load(const std::vector<uint8_t>& module, const std::function<void()>& then) {
    write_file(module_name, module);
    player.card_base_port = card.base_port() ? card.base_port() : 0x240;
    run([&] {
        module_load(module_name);
        if (then) then();
    });
}

std::vector<uint8_t> SoundMachine::pattern_block(size_t count) {
    std::vector<uint8_t> bytes(count);
    uint32_t base = Memory::linear(player.pattern_segment, 0);
    for (size_t i = 0; i < count; ++i) bytes[i] = pc.memory.read8(base + static_cast<uint32_t>(i));
    return bytes;
}

MemoryFence::MemoryFence(VirtualPc& pc) : before_(pc.memory.raw(), pc.memory.raw() + Memory::size) {}

std::vector<uint32_t> MemoryFence::strays(VirtualPc& pc, size_t limit) const {
    uint32_t pattern_first = 0, pattern_end = 0;
    // Without a pattern block the range stays empty, and no address is excused for it.
    if (player.pattern_segment) {
        pattern_first = Memory::linear(player.pattern_segment, 0);
        pattern_end = pattern_first + 16u * pc.arena.size_of(player.pattern_segment);
    }
    // DOS hands out the first block that fits: a new 64 KB block lands
    // where the freed staging buffer was.
    uint32_t staging_first = 0, staging_end = 0;
    // The BIOS clock counts on while the load takes its time.
    constexpr uint32_t bios_clock_first = 0x46C, bios_clock_end = 0x471;
    // Finds the staging buffer's place by taking a block of its size and giving it straight back.
    // If none is free, the range stays empty.
    DosArena::Result probe = pc.arena.allocate(0x1000, 0x0008);
    if (probe.error == 0) {
        staging_first = Memory::linear(probe.segment, 0);
        staging_end = staging_first + 0x10000;
        pc.arena.free(probe.segment);
    }
    std::vector<uint32_t> found;
    const uint8_t* now = pc.memory.raw();
    for (uint32_t a = 0; a < Memory::size && found.size() < limit; ++a) {
        // Compares values, so a write that stored the byte already there does not show.
        if (now[a] == before_[a]) continue;
        if (a >= pattern_first && a < pattern_end) continue;
        if (a >= staging_first && a < staging_end) continue;
        if (a >= bios_clock_first && a < bios_clock_end) continue;
        found.push_back(a);
    }
    return found;
}
