// What the title's letter drawing says about each pixel.
#pragma once
#include <cstdint>
#include <vector>

#include "indexed_image.h"

// What the rasterised letter drawing says about each pixel of the title.
struct TitleMap {
    static constexpr int width = 320;
    static constexpr int height = 200;
    std::vector<uint8_t> letter;   // 0 ground, 1..10 the letter on top there
    std::vector<uint8_t> shine;    // 1 where a white shine mark lies on a letter
    std::vector<uint8_t> sparkle;  // 1 where a sparkle is drawn over everything

    bool is_letter(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && letter[size_t(y) * width + x] != 0;
    }
};

// Reads the colour codes of the letter drawing; throws on any other colour.
TitleMap read_title_map(const RgbImage& drawing);
