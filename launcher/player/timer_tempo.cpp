// The tempo: the timer interrupts' increment for a number of ticks a second.
#include "tempo.h"

namespace {
constexpr uint32_t interrupts_per_second = 1000;
}

// A 32-by-16 long division, one 16-bit digit at a time, so that no 64-bit
// arithmetic is needed on either target.
uint32_t tempo_increment_for(uint16_t ticks_per_second) {
    uint32_t high_dividend = static_cast<uint32_t>(ticks_per_second) << 16;
    uint32_t high = high_dividend / interrupts_per_second;
    uint32_t low = ((high_dividend % interrupts_per_second) << 16) / interrupts_per_second;
    return (high << 16) | low;
}
