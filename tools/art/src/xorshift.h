#pragma once
#include <cstdint>

// Small fixed-seed generator: the same art on every machine and standard library.
class Xorshift32 {
public:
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
