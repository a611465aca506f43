// The memory a load may write, taken before it and compared after it.
#include "memory_fence.h"

#include <cstring>

#include "launcher/player/player_state.h"
#include "platform/host/bios/bios_data_area.h"

MemoryFence::MemoryFence(VirtualPc& pc)
    : before_(pc.machine.memory.raw(), pc.machine.memory.raw() + Memory::size) {}

std::vector<uint32_t> MemoryFence::strays(VirtualPc& pc, size_t limit) const {
    uint32_t pattern_first = 0, pattern_end = 0;
    if (player.pattern_segment) {
        pattern_first = Memory::linear(player.pattern_segment, 0);
        pattern_end = pattern_first + 16u * pc.dos.arena.size_of(player.pattern_segment);
    }
    // DOS hands out the first block that fits: a new 64 KB block lands
    // where the freed staging buffer was.
    uint32_t staging_first = 0, staging_end = 0;
    DosArena::Result probe = pc.dos.arena.allocate(0x1000, 0x0008);
    if (probe.error == 0) {
        staging_first = Memory::linear(probe.segment, 0);
        staging_end = staging_first + 0x10000;
        pc.dos.arena.free(probe.segment);
    }
    std::vector<uint32_t> found;
    const uint8_t* now = pc.machine.memory.raw();
    constexpr uint32_t page = 4096;
    for (uint32_t a = 0; a < Memory::size && found.size() < limit; ++a) {
        if (a % page == 0 && std::memcmp(now + a, before_.data() + a, page) == 0) {
            a += page - 1;  // an unchanged page, passed over whole
            continue;
        }
        if (now[a] == before_[a]) continue;
        if (a >= pattern_first && a < pattern_end) continue;
        if (a >= staging_first && a < staging_end) continue;
        // The BIOS clock counts on while the load takes its time.
        if (a >= bios_data::tick_count && a <= bios_data::midnight) continue;
        found.push_back(a);
    }
    return found;
}
