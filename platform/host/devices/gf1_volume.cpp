// The GF1's volume and pan laws, as tables built once.
#include "gf1_volume.h"

#include <array>
#include <cmath>

namespace {
struct Tables {
    std::array<float, gf1_volume::levels> gain{};
    std::array<float, 16> left{}, right{};
    Tables() {
        // Level 0 keeps its zero: the formula would give it 2^-16.
        for (int v = 1; v < gf1_volume::levels; ++v) {
            int e = v >> 8, m = v & 0xFF;
            gain[v] = static_cast<float>(std::ldexp(1.0 + m / 256.0, e - 16));
        }
        for (int p = 0; p < 16; ++p) {
            // The squares of both sides sum to 1: pan 7 gives about 0.73 and 0.68.
            left[p] = static_cast<float>(std::sqrt((15 - p) / 15.0));
            right[p] = static_cast<float>(std::sqrt(p / 15.0));
        }
    }
};
const Tables& tables() {
    static const Tables t;
    return t;
}
}  // namespace

namespace gf1_volume {
float gain(uint16_t v) { return tables().gain[v & (levels - 1)]; }

Gains gains(uint16_t v, uint8_t pan, float scale) {
    const Tables& t = tables();
    float g = t.gain[v & (levels - 1)] * scale;
    return {g * t.left[pan & 15], g * t.right[pan & 15]};
}
}  // namespace gf1_volume
