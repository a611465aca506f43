// Fills and copies of far memory with the string instructions. Each pass
// moves at most 0FFF0h bytes from a folded address, so that no 16-bit
// offset wraps; a multiple of 16 keeps the next pass's folded offset.
#include "platform/dos_services.h"
#include "platform/far_memory.h"

namespace {
using far_memory_detail::folded_offset;
using far_memory_detail::folded_segment;

constexpr uint32_t pass_limit = 0xFFF0;

uint32_t pass_size(uint32_t count) { return count < pass_limit ? count : pass_limit; }
}  // namespace

void far_fill(uint16_t segment, uint32_t offset, uint8_t value, uint32_t count) {
    while (count != 0) {
        uint32_t n = pass_size(count);
        uint32_t to = folded_offset(offset);
        uint32_t left = n;
        asm volatile("pushw %%es\n\t"
                     "movw %w3, %%es\n\t"
                     "rep stosb %%al, %%es:(%%di)\n\t"
                     "popw %%es"
                     : "+D"(to), "+c"(left)
                     : "a"(value), "r"(folded_segment(segment, offset))
                     : "memory");
        offset += n;
        count -= n;
    }
}

void far_copy(uint16_t to_segment, uint32_t to_offset, uint16_t from_segment,
              uint32_t from_offset, uint32_t count) {
    while (count != 0) {
        uint32_t n = pass_size(count);
        uint32_t to = folded_offset(to_offset);
        uint32_t from = folded_offset(from_offset);
        uint32_t left = n;
        asm volatile("pushw %%ds\n\t"
                     "pushw %%es\n\t"
                     "movw %w3, %%es\n\t"
                     "movw %w4, %%ds\n\t"
                     "rep movsb %%ds:(%%si), %%es:(%%di)\n\t"
                     "popw %%es\n\t"
                     "popw %%ds"
                     : "+D"(to), "+S"(from), "+c"(left)
                     : "r"(folded_segment(to_segment, to_offset)),
                       "r"(folded_segment(from_segment, from_offset))
                     : "memory");
        to_offset += n;
        from_offset += n;
        count -= n;
    }
}

// The program's statics are far memory in its own data segment.
void far_write_near(uint16_t segment, uint32_t offset, const void* from, uint32_t count) {
    far_copy(segment, offset, near_data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(from)), count);
}

void far_read_near(void* to, uint16_t segment, uint32_t offset, uint32_t count) {
    far_copy(near_data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(to)), segment, offset, count);
}
