#pragma once
// Port input and output with the CPU's in and out instructions. A 16-bit
// access is one word transfer; the bus splits it into port and port + 1.
#include <stdint.h>

#include "always_inline.h"
#include "platform/rise_wait_loop.h"

DOS_ALWAYS_INLINE uint8_t port_in8(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port) : "memory");
    return value;
}

DOS_ALWAYS_INLINE uint16_t port_in16(uint16_t port) {
    uint16_t value;
    asm volatile("inw %w1, %w0" : "=a"(value) : "Nd"(port) : "memory");
    return value;
}

DOS_ALWAYS_INLINE void port_out8(uint16_t port, uint8_t value) {
    asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port) : "memory");
}

DOS_ALWAYS_INLINE void port_out16(uint16_t port, uint16_t value) {
    asm volatile("outw %w0, %w1" : : "a"(value), "Nd"(port) : "memory");
}

// Inlined, with constant mask and value the loop is an in and a test.
DOS_ALWAYS_INLINE uint8_t port_in8_until(uint16_t port, uint8_t mask, uint8_t value) {
    uint8_t read;
    do read = port_in8(port);
    while ((read & mask) != value);
    return read;
}

DOS_ALWAYS_INLINE uint8_t port_in8_until_rise(uint16_t port, uint8_t rise_mask, uint8_t run_mask, uint8_t factor) {
    return rise_wait_loop([port] { return port_in8(port); }, rise_mask, run_mask, factor);
}

DOS_ALWAYS_INLINE void port_in8_count_rises(uint16_t port, uint8_t mask, uint32_t count) {
    for (; count != 0; --count) {
        port_in8_until(port, mask, 0);
        port_in8_until(port, mask, mask);
    }
}

// One string instruction in place of a loop of five instructions a byte.
DOS_ALWAYS_INLINE void port_out8_bytes(uint16_t port, const uint8_t* from, uint16_t count) {
    uint16_t offset = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(from));
    asm volatile("rep outsb %%ds:(%%si), (%%dx)" : "+S"(offset), "+c"(count) : "d"(port) : "memory");
}
