#pragma once
// The GF1's volume and pan laws.
#include <cstdint>

namespace gf1_volume {

constexpr int levels = 4096;  // v: the 12-bit logarithmic volume (register >> 4)

// Gain of level v: (1 + m/256) x 2^(e - 16), e = v bits 11..8, m = bits 7..0;
// level 0 is silent. 0FFFh is about 0 dB, one exponent step 6 dB.
float gain(uint16_t v);

// The gains of level v at `pan`, times `scale`: gain(v) x scale x the pan's
// share of the side, rounded in that order. The pan is constant-power, 0
// hard left .. 15 hard right. In one call, as a ramp asks for them every
// frame.
struct Gains {
    float left, right;
};
Gains gains(uint16_t v, uint8_t pan, float scale);

}  // namespace gf1_volume
