// One module load on a fresh virtual PC, the launcher's loader run as the
// launcher runs it, and every rule a load must keep checked after it.
#include "loader_check.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "launcher/launcher_texts.h"
#include "launcher/loader/module_loader.h"
#include "launcher/loader/sample_upload.h"
#include "launcher/player/player_state.h"
#include "memory_fence.h"
#include "platform/dos_services.h"
#include "platform/host/devices/gf1_port_decoder.h"
#include "platform/host/virtual_pc.h"
#include "tools/support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {
constexpr uint16_t card_base = 0x240;

// One folder for the process's loads, removed when it ends.
const fs::path& folder() {
    static const TemporaryFolder f("loader-check");
    return f.path();
}

std::string broken;
// Keeps only the first failure, so the order of the checks decides which message is returned.
void expect(bool ok, const char* what) {
    if (!ok && broken.empty()) broken = what;
}

// A pattern has 64 rows of 4 bytes per channel, which is 16 paragraphs per channel. Highest order
// 2 with 4 channels gives 3 * 16 * 4 = 192.
uint16_t pattern_paragraphs() {
    uint16_t largest = 0;
    for (uint8_t e : player.order_table) largest = std::max<uint16_t>(largest, e);
    return static_cast<uint16_t>((largest + 1) * 16 * player.channel_count);
}

// The highest card memory address the driver writes to.
class CardMemoryWrites : public PortObserver {
public:
    explicit CardMemoryWrites(uint16_t base) : card_(base) {}
    void on_port(uint16_t port, bool write, bool wide, uint16_t value) override {
        // Each access goes through the decoder, reads too; only then are writes to card memory
        // picked out.
        Gf1Access a = card_.decode(port, write, wide, value);
        if (write && a.kind == Gf1Access::Kind::memory_data) highest = std::max(highest, a.memory_address);
    }
    uint32_t highest = 0;

private:
    Gf1PortDecoder card_;
};

uint32_t free_for_the_load = all_dos_memory;
LoadOutcome last_outcome;

// A block of its own takes what the load is not to have.
void leave_free(VirtualPc& pc, uint32_t paragraphs) {
    uint32_t largest = pc.dos.arena.largest_free();
    if (largest <= paragraphs) return;
    uint16_t filler = 0;
    pc.dos.allocate(static_cast<uint16_t>(largest - paragraphs - 1), &filler);  // its header is one more
}

void checked_load() {
    VirtualPc& pc = VirtualPc::current();
    dos_resize(program_segment(), 0x1000);
    leave_free(pc, free_for_the_load);
    uint32_t free_before = pc.dos.arena.free_paragraphs();
    MemoryFence fence(pc);
    module_load(module_file_name);
    expect(fence.strays(pc, 1).empty(), "memory written outside the pattern block and the staging buffer");
    expect(player.staging_buffer == 0, "staging buffer left allocated");
    expect(player.load_error == 0 || player.load_error == 3, "load outcome other than 0 or 3");
    expect(player.channel_count == 4 || player.channel_count == 6 || player.channel_count == 8,
           "channel count other than 4, 6 or 8");
    expect(player.song_length <= 128, "song length beyond the order list");
    if (player.pattern_segment)
        expect(pc.dos.arena.size_of(player.pattern_segment) == pattern_paragraphs(),
               "pattern block not the size of the patterns the order list names");
    for (const SampleInfo& s : player.samples) {
        expect(s.loop_start + s.loop_length <= s.length, "loop past the sample's end");
        expect(s.length == 0 || s.start + s.length + 1u <= card_memory_bytes, "sample past card memory");
        expect(s.length <= 65534, "sample longer than 65534 bytes");
    }
    last_outcome = {player.load_error, player.pattern_segment != 0};
    module_free();
    expect(pc.dos.arena.free_paragraphs() == free_before, "DOS memory not given back");
}
}  // namespace

std::string load_and_check(const std::vector<uint8_t>& module, uint32_t free_paragraphs, LoadOutcome* outcome) {
    {
        std::ofstream out(folder() / module_file_name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
    }
    broken.clear();
    free_for_the_load = free_paragraphs;
    last_outcome = {};
    VirtualPc pc(folder(), MachineConfig{card_base});
    CardMemoryWrites card_writes(card_base);
    pc.machine.ports.set_observer(&card_writes);
    player = PlayerState{};
    player.card_base_port = card_base;
    int status = pc.dos.run(checked_load, "LAUNCHER.COM");
    pc.machine.ports.set_observer(nullptr);
    expect(status == 0, "the machine stopped");
    expect(card_writes.highest < card_memory_bytes, "card memory written past 1 MB");
    if (outcome) *outcome = last_outcome;
    return broken;
}
