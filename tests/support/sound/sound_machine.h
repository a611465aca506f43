// A virtual PC for the sound tests: a temporary folder for module files, the
// card at a chosen base port, a port trace, and a way to run code as the
// launcher's program with its memory block already shrunk to 64 KB.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "memory_fence.h"
#include "platform/host/virtual_pc.h"
#include "tests/support/ports/port_trace.h"
#include "tests/support/temp_folder/temp_folder.h"

class SoundMachine {
public:
    static constexpr uint16_t no_card = 0;
    static constexpr char module_name[] = "NOT_A_.MOD";

    // Puts the player record back to its state at program start.
    explicit SoundMachine(uint16_t card_base = 0x240);

    void write_file(const std::string& name, const std::vector<uint8_t>& bytes);
    // Runs `body` inside a program on the machine.
    void run(const std::function<void()>& body);
    // Writes the module, points the driver at the card and loads it; `then`
    // runs in the same program, while the pattern block is still its own.
    void load(const std::vector<uint8_t>& module, const std::function<void()>& then = {});

    // Reads `count` bytes of the pattern block.
    std::vector<uint8_t> pattern_block(size_t count);

    TempFolder folder{"sound"};
    VirtualPc pc;
    Gf1Card& card;
    PortTrace trace;
};
