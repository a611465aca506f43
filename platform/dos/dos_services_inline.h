#pragma once
// DOS services through interrupt 21h. A service that fails sets the carry
// flag and leaves its error code in AX.
#include <stdint.h>

#include "always_inline.h"

namespace dos_detail {
// Near pointers are offsets in DS, which is also the program's segment.
inline uint16_t near_offset(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }
inline uint16_t error_from(bool carry, uint16_t ax) { return carry ? ax : 0; }
}  // namespace dos_detail

inline uint16_t dos_allocate(uint16_t paragraphs, uint16_t* segment) {
    bool carry;
    uint16_t ax = 0x4800;
    uint16_t bx = paragraphs;
    asm volatile("int $0x21" : "=@ccc"(carry), "+a"(ax), "+b"(bx) : : "memory");
    if (!carry) *segment = ax;
    return dos_detail::error_from(carry, ax);
}

inline uint16_t dos_free(uint16_t segment) {
    bool carry;
    uint16_t ax = 0x4900;
    asm volatile(
        "pushw %%es\n\t"
        "movw %w2, %%es\n\t"
        "int $0x21\n\t"
        "popw %%es"
        : "=@ccc"(carry), "+a"(ax)
        : "r"(segment)
        : "memory");
    return dos_detail::error_from(carry, ax);
}

inline uint16_t dos_resize(uint16_t segment, uint16_t paragraphs) {
    bool carry;
    uint16_t ax = 0x4A00;
    uint16_t bx = paragraphs;
    asm volatile(
        "pushw %%es\n\t"
        "movw %w3, %%es\n\t"
        "int $0x21\n\t"
        "popw %%es"
        : "=@ccc"(carry), "+a"(ax), "+b"(bx)
        : "r"(segment)
        : "memory");
    return dos_detail::error_from(carry, ax);
}

inline uint16_t dos_open_read(const char* name, uint16_t* handle) {
    bool carry;
    uint16_t ax = 0x3D00;
    asm volatile("int $0x21" : "=@ccc"(carry), "+a"(ax) : "d"(dos_detail::near_offset(name)) : "memory");
    if (!carry) *handle = ax;
    return dos_detail::error_from(carry, ax);
}

inline uint16_t dos_read_far(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count,
                             uint16_t* bytes_read) {
    bool carry;
    uint16_t ax = 0x3F00;
    asm volatile(
        "pushw %%ds\n\t"
        "movw %w2, %%ds\n\t"
        "int $0x21\n\t"
        "popw %%ds"
        : "=@ccc"(carry), "+a"(ax)
        : "r"(segment), "b"(handle), "c"(count), "d"(offset)
        : "memory");
    *bytes_read = carry ? 0 : ax;
    return dos_detail::error_from(carry, ax);
}

inline uint16_t dos_read_near(uint16_t handle, void* to, uint16_t count, uint16_t* bytes_read) {
    bool carry;
    uint16_t ax = 0x3F00;
    asm volatile("int $0x21"
                 : "=@ccc"(carry), "+a"(ax)
                 : "b"(handle), "c"(count), "d"(dos_detail::near_offset(to))
                 : "memory");
    *bytes_read = carry ? 0 : ax;
    return dos_detail::error_from(carry, ax);
}

inline uint16_t dos_seek_start(uint16_t handle) {
    bool carry;
    uint16_t ax = 0x4200;
    uint16_t cx = 0, dx = 0;  // the new position, high and low word; DX:AX returns it
    asm volatile("int $0x21" : "=@ccc"(carry), "+a"(ax), "+c"(cx), "+d"(dx) : "b"(handle) : "memory");
    return dos_detail::error_from(carry, ax);
}

inline uint16_t dos_close(uint16_t handle) {
    bool carry;
    uint16_t ax = 0x3E00;
    asm volatile("int $0x21" : "=@ccc"(carry), "+a"(ax) : "b"(handle) : "memory");
    return dos_detail::error_from(carry, ax);
}

// Load and execute (4B00h) lives in dos_exec.cpp: it keeps the stack and
// every register the compiler relies on across the child's whole run.

inline void dos_print(const char* text) {
    uint16_t ax = 0x0900;
    asm volatile("int $0x21" : "+a"(ax) : "d"(dos_detail::near_offset(text)) : "memory");
}

inline uint8_t dos_read_key() {
    uint16_t ax = 0x0800;
    asm volatile("int $0x21" : "+a"(ax) : : "memory");
    return static_cast<uint8_t>(ax);
}

[[noreturn]] inline void dos_terminate(uint8_t return_code) {
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | return_code)) : "memory");
    __builtin_unreachable();
}

// A .COM program's segment begins with its program segment prefix.
DOS_ALWAYS_INLINE uint16_t program_segment() {
    uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

DOS_ALWAYS_INLINE uint16_t near_data_segment() {
    uint16_t segment;
    asm("movw %%ds, %0" : "=r"(segment));
    return segment;
}
