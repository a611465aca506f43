// The interference pattern's palette and table of squares.
#include "interference_tables.h"

namespace {
// Rises in steps of 4 over two entries each from 0 to 248, falls from 252
// back to 4; 124 and 128 are held for four entries where the halves meet.
constexpr uint8_t grey_level(int i) {
    if (i < 64) return static_cast<uint8_t>(4 * (i / 2));
    if (i < 128) return static_cast<uint8_t>(124 + 4 * ((i - 64) / 2));
    if (i < 192) return static_cast<uint8_t>(252 - 4 * ((i - 128) / 2));
    return static_cast<uint8_t>(128 - 4 * ((i - 192) / 2));
}

constexpr GreyRamp build_grey_ramp() {
    GreyRamp r{};
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) r.bytes[3 * i + c] = grey_level(i);
    return r;
}

}  // namespace

constinit GreyRamp grey_ramp_palette = build_grey_ramp();
