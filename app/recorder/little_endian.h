// Little-endian numbers into the bytes of the recording's files.
#pragma once
#include <cstddef>
#include <cstdint>

// A number into the recording's bytes, little-endian as every file of it
// holds them; returns the byte after it.
template <typename T>
uint8_t* put_le(uint8_t* at, T v) {
    for (size_t i = 0; i < sizeof(T); ++i) *at++ = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
    return at;
}
