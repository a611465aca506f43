// The title palette's entries that later scenes draw with.
#pragma once
#include "indexed_image.h"

// Title palette entries that later scenes draw with: the wipe and box (0, 1, 15), the text
// ground (252) and the typer's three shades (253..255).
constexpr uint8_t title_black = 0;
constexpr uint8_t title_white = 1;
constexpr uint8_t title_text_ground = 252;

inline bool is_reserved_title_entry(int i) { return i == 0 || i == 1 || i == 15 || i >= 252; }

inline void place_reserved_colours(DacPalette& p) {
    p[0] = {0, 0, 0};
    p[1] = {63, 63, 63};
    p[15] = {63, 63, 63};
    p[252] = {20, 20, 36};
    p[253] = {53, 53, 53};
    p[254] = {40, 40, 47};
    p[255] = {29, 29, 41};
}
