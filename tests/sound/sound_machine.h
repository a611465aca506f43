#pragma once
// A virtual PC for the sound tests: a temporary folder for module files, the
// card at a chosen base port, a port trace, and a way to run code as the
// launcher's program with its memory block already shrunk to 64 KB.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/virtual_pc.h"

struct PortAccess {
    uint16_t port;
    bool write;
    bool wide;
    uint16_t value;
    bool operator==(const PortAccess&) const = default;
};
std::string describe(const PortAccess& a);
std::string describe(const std::vector<PortAccess>& trace);

// Records every access, and follows the card's memory writes through its
// select-then-data protocol.
class PortTrace : public PortObserver {
public:
    explicit PortTrace(uint16_t card_base) : card_base_(card_base) {}
    void on_port(uint16_t port, bool write, bool wide, uint16_t value) override;

    std::vector<PortAccess> accesses;
    bool recording = true;  // off for the loads of megabytes
    uint32_t card_memory_writes = 0;
    uint32_t highest_card_address = 0;  // 24 bits, as the driver set them

private:
    uint16_t card_base_;
    uint8_t selected_ = 0;
    uint32_t address_ = 0;
};

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class SoundMachine {
public:
    static constexpr uint16_t no_card = 0;
    static constexpr char module_name[] = "NOT_A_.MOD";

    // Puts the player record back to its state at program start.
    explicit SoundMachine(uint16_t card_base = 0x240);
    ~SoundMachine();

    void write_file(const std::string& name, const std::vector<uint8_t>& bytes);
    // Runs `body` inside a program on the machine.
    void run(const std::function<void()>& body);
    // Writes the module, points the driver at the card and loads it; `then`
    // runs in the same program, while the pattern block is still its own.
    void load(const std::vector<uint8_t>& module, const std::function<void()>& then = {});

    // Reads `count` bytes of the pattern block.
    std::vector<uint8_t> pattern_block(size_t count);

    TempFolder folder;
    VirtualPc pc;
    Gf1Card& card;
    PortTrace trace;
};

// The only memory a load may write: the pattern block and the 64 KB staging
// buffer. Taken before the load, checked after it.
class MemoryFence {
public:
    explicit MemoryFence(VirtualPc& pc);
    // Addresses written outside the two blocks (at most `limit` of them).
    std::vector<uint32_t> strays(VirtualPc& pc, size_t limit = 8) const;

private:
    std::vector<uint8_t> before_;
};
