#pragma once
// Byte access to the whole real-mode address space: a segment and a 32-bit
// offset, so that one DOS memory block larger than 64 KB reads as one array.
#include <stdint.h>

#if defined(PLATFORM_DOS)
#include "dos/far_memory_inline.h"
#else
uint8_t far_peek8(uint16_t segment, uint32_t offset);
void far_poke8(uint16_t segment, uint32_t offset, uint8_t value);
uint16_t far_peek16(uint16_t segment, uint32_t offset);
void far_poke16(uint16_t segment, uint32_t offset, uint16_t value);
// Bulk forms for frame fills and copies; neither range may wrap past 1 MB.
void far_fill(uint16_t segment, uint32_t offset, uint8_t value, uint32_t count);
void far_copy(uint16_t to_segment, uint32_t to_offset, uint16_t from_segment,
              uint32_t from_offset, uint32_t count);
// Near data (the program's own statics) to a far destination and back.
void far_write_near(uint16_t segment, uint32_t offset, const void* from, uint32_t count);
void far_read_near(void* to, uint16_t segment, uint32_t offset, uint32_t count);
#endif
