// The BIOS's count of timer ticks since midnight (0040h:006Ch), which its
// interrupt 8 handler advances about 18.2 times a second.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"
#include "platform/host/bios/bios_data_area.h"

// Two word reads, so read until two agree: a tick may come between them.
// Segment 0 reaches the data area at its linear addresses.
inline uint32_t bios_ticks() {
    constexpr uint32_t low = bios_data::tick_count, high = bios_data::tick_count + 2;
    for (;;) {
        uint32_t a = far_peek16(0, low) | static_cast<uint32_t>(far_peek16(0, high)) << 16;
        uint32_t b = far_peek16(0, low) | static_cast<uint32_t>(far_peek16(0, high)) << 16;
        if (a == b) return a;
    }
}

// Ticks from `earlier` to `later`, across midnight too.
inline uint32_t bios_ticks_between(uint32_t earlier, uint32_t later) {
    return later >= earlier ? later - earlier : later + bios_data::ticks_per_day - earlier;
}
