// The art's pictures: DAC colours, indexed images and RGB images.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Colour with DAC components 0..63, the way the VGA takes them.
struct DacColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const DacColour&) const = default;
};

using DacPalette = std::array<DacColour, 256>;

// Screen-sized picture of palette indices, row after row.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    IndexedImage() = default;
    IndexedImage(int w, int h, uint8_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint8_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// 8-bit true-colour picture as read from a rasterised drawing or written as a preview.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;  // r, g, b per pixel

    RgbImage() = default;
    RgbImage(int w, int h) : width(w), height(h), bytes(size_t(w) * h * 3, 0) {}

    uint8_t* pixel(int x, int y) { return &bytes[(size_t(y) * width + x) * 3]; }
    const uint8_t* pixel(int x, int y) const { return &bytes[(size_t(y) * width + x) * 3]; }
};

// A DAC component as the 8-bit value stored in a picture palette; shifting right by 2 gives it back.
inline uint8_t dac_to_byte(uint8_t c) { return uint8_t((c << 2) | (c >> 4)); }

// Preview of an indexed picture through its palette.
RgbImage to_rgb(const IndexedImage& image, const DacPalette& palette);
