// The one pseudo-random generator of the tools: Marsaglia's 32-bit xorshift
// (shifts 13, 17, 5), small and with a fixed seed, so that the art and the
// synthesised samples come out the same on every machine and standard library.
#pragma once

#include <cstdint>

class Xorshift32 {
public:
    // A zero state would stay zero: a zero seed starts from 1.
    explicit Xorshift32(uint32_t seed) : state_(seed ? seed : 1u) {}

    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    // Uniform enough for placing art: lo..hi inclusive.
    int between(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }

private:
    uint32_t state_;
};
