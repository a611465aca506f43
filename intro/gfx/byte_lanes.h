// Four pixels in one 32-bit word: sums taken byte by byte, each modulo 256,
// so that a row of pixels gets one addition per four of them.
#pragma once
#include <stdint.h>

// No carry crosses from one byte into the next: the low seven bits of each
// byte are added apart from the top bit, which takes the carry and both
// top bits.
constexpr uint32_t low_lane_bits = 0x7F7F7F7F;
constexpr uint32_t top_lane_bits = 0x80808080;

inline uint32_t add_byte_lanes(uint32_t a, uint32_t b) {
    return ((a & low_lane_bits) + (b & low_lane_bits)) ^ ((a ^ b) & top_lane_bits);
}

inline uint32_t repeated_byte(uint8_t value) { return value * 0x01010101u; }

// Four bytes from any address, in memory order.
inline uint32_t load_lanes(const uint8_t* from) {
    uint32_t word;
    __builtin_memcpy(&word, from, sizeof word);
    return word;
}

inline void store_lanes(uint8_t* to, uint32_t word) { __builtin_memcpy(to, &word, sizeof word); }
