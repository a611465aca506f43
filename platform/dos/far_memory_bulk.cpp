// Fills and copies of far memory with the string instructions, a
// doubleword at a time and the last bytes singly. Each pass
// moves at most 0FFF0h bytes from a folded address, so that no 16-bit
// offset wraps; a multiple of 16 keeps the next pass's folded offset.
#include "platform/dos_services.h"
#include "platform/far_memory.h"

namespace {
using far_memory_detail::folded_offset;
using far_memory_detail::folded_segment;

constexpr uint32_t pass_limit = 0xFFF0;

uint32_t pass_size(uint32_t count) { return count < pass_limit ? count : pass_limit; }

uint32_t linear(uint16_t segment, uint32_t offset) { return (static_cast<uint32_t>(segment) << 4) + offset; }
}  // namespace

void far_fill(uint16_t segment, uint32_t offset, uint8_t value, uint32_t count) {
    const uint32_t pattern = value * 0x01010101u;
    while (count != 0) {
        uint32_t n = pass_size(count);
        uint32_t to = folded_offset(offset);
        uint32_t dwords = n / 4;
        asm volatile(
            "pushw %%es\n\t"
            "movw %w3, %%es\n\t"
            "rep stosl %%eax, %%es:(%%di)\n\t"
            "movl %4, %%ecx\n\t"
            "rep stosb %%al, %%es:(%%di)\n\t"
            "popw %%es"
            : "+D"(to), "+c"(dwords)
            : "a"(pattern), "r"(folded_segment(segment, offset)), "r"(n % 4)
            : "memory");
        offset += n;
        count -= n;
    }
}

// Doublewords copy as bytes do, forwards, except where the target starts 1
// to 3 bytes above the source: that overlap takes the byte loop.
void far_copy(uint16_t to_segment, uint32_t to_offset, uint16_t from_segment, uint32_t from_offset,
              uint32_t count) {
    uint32_t distance = linear(to_segment, to_offset) - linear(from_segment, from_offset);
    const bool by_dwords = distance - 1 >= 3;
    while (count != 0) {
        uint32_t n = pass_size(count);
        uint32_t to = folded_offset(to_offset);
        uint32_t from = folded_offset(from_offset);
        uint32_t dwords = by_dwords ? n / 4 : 0;
        uint32_t bytes = by_dwords ? n % 4 : n;
        asm volatile(
            "pushw %%ds\n\t"
            "pushw %%es\n\t"
            "movw %w3, %%es\n\t"
            "movw %w4, %%ds\n\t"
            "rep movsl %%ds:(%%si), %%es:(%%di)\n\t"
            "movl %5, %%ecx\n\t"
            "rep movsb %%ds:(%%si), %%es:(%%di)\n\t"
            "popw %%es\n\t"
            "popw %%ds"
            : "+D"(to), "+S"(from), "+c"(dwords)
            : "r"(folded_segment(to_segment, to_offset)), "r"(folded_segment(from_segment, from_offset)), "r"(bytes)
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

// FS holds the segment for the whole walk. The sign of the error after each
// addition picks the next store's steps, so the walk runs in two copies of
// its loop, one per kind of step, and jumps between them: five
// instructions a store.
void far_walk8(uint16_t segment, const FarWalk& walk, uint8_t value) {
    if (walk.count == 0) return;
    uint16_t offset = walk.offset;
    uint16_t count = walk.count;
    int16_t error = walk.error;
    int16_t both_error = walk.both_error, both_step = walk.both_step;
    int16_t along_error = walk.along_error, along_step = walk.along_step;
    asm volatile(
        "movw %w[segment], %%fs\n\t"
        "testw %%dx, %%dx\n\t"
        "js 3f\n"
        "1:\n\t"  // the error is not negative: a step along both axes
        "movb %b[value], %%fs:(%%di)\n\t"
        "addw %[both_step], %%di\n\t"
        "addw %[both_error], %%dx\n\t"
        "js 2f\n\t"
        "loop 1b\n\t"
        "jmp 5f\n"
        "2:\n\t"
        "loop 3f\n\t"
        "jmp 5f\n"
        "3:\n\t"  // the error is negative: a step along the major axis
        "movb %b[value], %%fs:(%%di)\n\t"
        "addw %[along_step], %%di\n\t"
        "addw %[along_error], %%dx\n\t"
        "jns 4f\n\t"
        "loop 3b\n\t"
        "jmp 5f\n"
        "4:\n\t"
        "loop 1b\n"
        "5:"
        : "+D"(offset), "+c"(count), "+d"(error)
        : [segment] "rm"(segment), [value] "a"(value), [both_error] "g"(both_error), [both_step] "r"(both_step),
          [along_error] "g"(along_error), [along_step] "r"(along_step)
        : "memory", "cc");
}

// A row a pass of the string instructions; the segments come in registers,
// since the saved DS and ES move the stack under any operand kept there.
void far_copy_rows(uint16_t to_segment, uint16_t to_offset, uint16_t to_stride, uint16_t from_segment,
                   uint16_t from_offset, uint16_t from_stride, uint16_t width, uint16_t rows) {
    for (; rows != 0; --rows) {
        uint16_t to = to_offset, from = from_offset, scratch;
        asm volatile(
            "pushw %%ds\n\t"
            "pushw %%es\n\t"
            "movw %[to_segment], %%es\n\t"
            "movw %[from_segment], %%ds\n\t"
            "movw %[width], %%cx\n\t"
            "shrw $2, %%cx\n\t"
            "rep movsl %%ds:(%%si), %%es:(%%di)\n\t"
            "movw %[width], %%cx\n\t"
            "andw $3, %%cx\n\t"
            "rep movsb %%ds:(%%si), %%es:(%%di)\n\t"
            "popw %%es\n\t"
            "popw %%ds"
            : "+D"(to), "+S"(from), "=&c"(scratch)
            : [to_segment] "r"(to_segment), [from_segment] "r"(from_segment), [width] "r"(width)
            : "memory", "cc");
        to_offset = static_cast<uint16_t>(to_offset + to_stride);
        from_offset = static_cast<uint16_t>(from_offset + from_stride);
    }
}
