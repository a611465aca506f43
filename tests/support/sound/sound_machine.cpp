// The sound tests' virtual PC: a folder of modules, the card at its port, a port trace.
#include "sound_machine.h"

#include <cstdio>
#include <fstream>

#include "launcher/loader/module_loader.h"
#include "launcher/player/player_state.h"
#include "platform/dos_services.h"

namespace {
// The program's entry takes no arguments, so run() hands it the body through this variable, one
// run at a time.
std::function<void()> program_body;

void program_main_for_tests() {
    // Counted in paragraphs of 16 bytes: 1000h of them are 64 KB.
    dos_resize(program_segment(), 0x1000);  // as the launcher does first
    program_body();
}
}  // namespace

SoundMachine::SoundMachine(uint16_t card_base)
    : pc(folder.path(), MachineConfig{card_base}), card(pc.machine.card), trace(pc, card_base) {
    player = PlayerState{};
}

void SoundMachine::write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder.path() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void SoundMachine::run(const std::function<void()>& body) {
    program_body = body;
    pc.dos.run(program_main_for_tests, "LAUNCHER.COM");
    program_body = nullptr;
}

void SoundMachine::load(const std::vector<uint8_t>& module, const std::function<void()>& then) {
    write_file(module_name, module);
    // With no card the base is 0, and the player gets 240h instead.
    player.card_base_port = card.base_port() ? card.base_port() : 0x240;
    run([&] {
        module_load(module_name);
        if (then) then();
    });
}

std::vector<uint8_t> SoundMachine::pattern_block(size_t count) {
    std::vector<uint8_t> bytes(count);
    uint32_t base = Memory::linear(player.pattern_segment, 0);
    for (size_t i = 0; i < count; ++i) bytes[i] = pc.machine.memory.read8(base + static_cast<uint32_t>(i));
    return bytes;
}
