#pragma once
// What the BIOS keeps in its data area at 0040:0000, by linear address: the
// one list of them for the BIOS, the programs' probes and the tests.
#include <stdint.h>

namespace bios_data {
constexpr uint32_t video_mode = 0x449;  // byte: the mode last set
constexpr uint32_t columns = 0x44A;     // word: text columns of that mode
constexpr uint32_t cursor = 0x450;      // two bytes: column, then row, of page 0
constexpr uint32_t tick_count = 0x46C;  // doubleword: timer ticks since midnight
constexpr uint32_t midnight = 0x470;    // byte: set when the count passed midnight

constexpr uint32_t ticks_per_day = 0x1800B0;  // where the tick count starts again
}  // namespace bios_data
