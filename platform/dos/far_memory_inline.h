#pragma once
// Far memory through FS. A 32-bit offset is folded into the segment, which
// leaves an offset of 0..15: any byte below 1 MB, and a word at any address,
// is then one segment-prefixed access.
#include <stdint.h>

#include "always_inline.h"

namespace far_memory_detail {
DOS_ALWAYS_INLINE uint16_t folded_segment(uint16_t segment, uint32_t offset) {
    return static_cast<uint16_t>(segment + (offset >> 4));
}
DOS_ALWAYS_INLINE uint32_t folded_offset(uint32_t offset) { return offset & 15; }

// A byte at an offset the compiler knows to be below 64 KB (a frame's
// pixel, say) needs no folding: the plotting loops save three instructions.
DOS_ALWAYS_INLINE bool known_near(uint32_t offset) {
    return __builtin_constant_p(offset <= 0xFFFF) && offset <= 0xFFFF;
}
DOS_ALWAYS_INLINE uint16_t byte_segment(uint16_t segment, uint32_t offset) {
    return known_near(offset) ? segment : folded_segment(segment, offset);
}
DOS_ALWAYS_INLINE uint32_t byte_offset(uint32_t offset) {
    return known_near(offset) ? offset : folded_offset(offset);
}
}  // namespace far_memory_detail

DOS_ALWAYS_INLINE uint8_t far_peek8(uint16_t segment, uint32_t offset) {
    using namespace far_memory_detail;
    uint8_t value;
    asm volatile(
        "movw %w1, %%fs\n\t"
        "movb %%fs:(%2), %0"
        : "=q"(value)
        : "r"(byte_segment(segment, offset)), "r"(byte_offset(offset))
        : "memory");
    return value;
}

DOS_ALWAYS_INLINE void far_poke8(uint16_t segment, uint32_t offset, uint8_t value) {
    using namespace far_memory_detail;
    asm volatile(
        "movw %w0, %%fs\n\t"
        "movb %2, %%fs:(%1)"
        :
        : "r"(byte_segment(segment, offset)), "r"(byte_offset(offset)), "q"(value)
        : "memory");
}

DOS_ALWAYS_INLINE uint16_t far_peek16(uint16_t segment, uint32_t offset) {
    using namespace far_memory_detail;
    uint16_t value;
    asm volatile(
        "movw %w1, %%fs\n\t"
        "movw %%fs:(%2), %0"
        : "=r"(value)
        : "r"(folded_segment(segment, offset)), "r"(folded_offset(offset))
        : "memory");
    return value;
}

DOS_ALWAYS_INLINE void far_poke16(uint16_t segment, uint32_t offset, uint16_t value) {
    using namespace far_memory_detail;
    asm volatile(
        "movw %w0, %%fs\n\t"
        "movw %2, %%fs:(%1)"
        :
        : "r"(folded_segment(segment, offset)), "r"(folded_offset(offset)), "r"(value)
        : "memory");
}

// The bulk forms loop over chunks below 64 KB; they and the walk live in
// far_memory_bulk.cpp.
