#pragma once
// Byte access to the whole real-mode address space: a segment and a 32-bit
// offset, so that one DOS memory block larger than 64 KB reads as one array.
#include <stdint.h>

// A walk of byte stores through one segment, as a line rasteriser makes it:
// `count` stores from `offset`; after each, while `error` is negative the
// walk adds along_error to it and along_step to the offset, otherwise
// both_error and both_step. Offsets wrap at 64 KB.
struct FarWalk {
    uint16_t offset;
    uint16_t count;
    int16_t error;
    int16_t along_error;
    int16_t both_error;
    int16_t along_step;
    int16_t both_step;
};

// Declared once for both builds; the DOS build defines the single accesses
// inline and the bulk forms in far_memory_bulk.cpp.
uint8_t far_peek8(uint16_t segment, uint32_t offset);
void far_poke8(uint16_t segment, uint32_t offset, uint8_t value);
uint16_t far_peek16(uint16_t segment, uint32_t offset);
void far_poke16(uint16_t segment, uint32_t offset, uint16_t value);
// Bulk forms for frame fills and copies; neither range may wrap past 1 MB.
void far_fill(uint16_t segment, uint32_t offset, uint8_t value, uint32_t count);
void far_copy(uint16_t to_segment, uint32_t to_offset, uint16_t from_segment, uint32_t from_offset, uint32_t count);
// Near data (the program's own statics) to a far destination and back.
void far_write_near(uint16_t segment, uint32_t offset, const void* from, uint32_t count);
void far_read_near(void* to, uint16_t segment, uint32_t offset, uint32_t count);
void far_walk8(uint16_t segment, const FarWalk& walk, uint8_t value);
// `rows` rows of `width` bytes, from_stride bytes apart in the source and
// to_stride apart in the target, each row copied forwards. Strides add
// modulo 64 KB: 65536 - n steps n bytes back. The two areas do not
// overlap, and no row crosses the end of its segment.
void far_copy_rows(uint16_t to_segment, uint16_t to_offset, uint16_t to_stride, uint16_t from_segment,
                   uint16_t from_offset, uint16_t from_stride, uint16_t width, uint16_t rows);

#if defined(PLATFORM_DOS)
#include "dos/far_memory_inline.h"
#endif
