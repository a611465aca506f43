// The end picture's palette.
#pragma once
#include "indexed_image.h"

// The end picture's four colours: white ground, black ink, dark blue-grey, grey.
inline DacPalette end_palette() {
    DacPalette p{};
    p[0] = {63, 63, 63};
    p[1] = {0, 0, 0};
    p[2] = {28, 28, 48};
    p[3] = {44, 44, 44};
    return p;
}

constexpr int end_colour_count = 4;
