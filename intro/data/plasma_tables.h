// The plasma's wave tables and the start of each row within a page.
#pragma once
#include <stdint.h>

extern const uint8_t wave_sine[256];
extern const uint8_t wave_cosine[256];

constexpr int plasma_rows = 57;
constexpr int plasma_columns = 80;

struct RowOffsets {
    uint16_t at[60];
};

constexpr RowOffsets build_row_offsets() {
    RowOffsets t{};
    for (int y = 0; y < 60; ++y) t.at[y] = static_cast<uint16_t>(80 * y);
    return t;
}

inline constexpr RowOffsets row_offsets = build_row_offsets();
