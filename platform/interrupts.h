#pragma once
// The interrupt flag, the vector table and hardware interrupt entries.
#include <stdint.h>
#include "far_memory.h"

// A real-mode far address as a vector holds it: segment in the high word.
using FarAddress = uint32_t;

constexpr FarAddress far_address(uint16_t segment, uint16_t offset) {
    return (static_cast<uint32_t>(segment) << 16) | offset;
}

// Declared once for both builds; the DOS build defines them inline.
void interrupts_disable();
void interrupts_enable();

// A hardware interrupt entry: what a vector points at.
using InterruptEntry = void (*)();
// The far address under which `entry` can be stored in a vector.
FarAddress entry_address(InterruptEntry entry);

// INTERRUPT_ENTRY(entry, body) defines `entry` around `FarAddress body()`.
// The entry preserves everything the interrupted program uses and runs body
// with interrupts disabled; body's result is the handler to pass the
// interrupt on to, or 0 to return from it. Each build has its own.
#if defined(PLATFORM_DOS)
#include "dos/interrupts_inline.h"
#else
// Hands the interrupt being served on to `next` as if it had gone there
// directly (with interrupts off, as the interrupt left them); 0 means
// return from the interrupt.
void interrupt_pass_on(FarAddress next);

#define INTERRUPT_ENTRY(entry, body) \
    void entry() { interrupt_pass_on(body()); }
#endif

// Vectors live in the first 1 KB of memory, offset first, segment second.
inline FarAddress vector_get(uint8_t number) {
    uint32_t at = 4u * number;
    return far_address(far_peek16(0, at + 2), far_peek16(0, at));
}

inline void vector_set(uint8_t number, FarAddress address) {
    uint32_t at = 4u * number;
    far_poke16(0, at, static_cast<uint16_t>(address));
    far_poke16(0, at + 2, static_cast<uint16_t>(address >> 16));
}
