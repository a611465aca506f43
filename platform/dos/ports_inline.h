#pragma once
// Port input and output with the CPU's in and out instructions. A 16-bit
// access is one word transfer; the bus splits it into port and port + 1.
#include <stdint.h>

#include "always_inline.h"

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
