// The interference pattern's palette and squares.
#pragma once
#include <stdint.h>

// A grey ramp dark to bright to dark, in 8-bit picture-palette components
// (red, green, blue per entry); the scene fades it in place.
struct GreyRamp {
    uint8_t bytes[768];
};
extern GreyRamp grey_ramp_palette;

struct SquaresTable {
    int16_t at[255];
};

constexpr SquaresTable build_squares_table() {
    SquaresTable t{};
    for (int i = 0; i < 255; ++i) t.at[i] = static_cast<int16_t>(static_cast<uint16_t>(i * i));
    return t;
}

inline constexpr SquaresTable squares_table = build_squares_table();
