// The palettes the BIOS loads into the DAC, built from their rules.
#include "vga_palettes.h"

namespace {
DacTable make_default_256() {
    DacTable t{};
    auto set = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
        t[i * 3] = r;
        t[i * 3 + 1] = g;
        t[i * 3 + 2] = b;
    };
    // Entry 6 has its green halved to 0x15, which makes brown instead of dark yellow.
    static const uint8_t cga[16][3] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0x2A}, {0x00, 0x2A, 0x00}, {0x00, 0x2A, 0x2A},
        {0x2A, 0x00, 0x00}, {0x2A, 0x00, 0x2A}, {0x2A, 0x15, 0x00}, {0x2A, 0x2A, 0x2A},
        {0x15, 0x15, 0x15}, {0x15, 0x15, 0x3F}, {0x15, 0x3F, 0x15}, {0x15, 0x3F, 0x3F},
        {0x3F, 0x15, 0x15}, {0x3F, 0x15, 0x3F}, {0x3F, 0x3F, 0x15}, {0x3F, 0x3F, 0x3F}};
    for (int i = 0; i < 16; ++i) set(i, cga[i][0], cga[i][1], cga[i][2]);
    static const uint8_t grey[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                     0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
    for (int i = 0; i < 16; ++i) set(16 + i, grey[i], grey[i], grey[i]);
    // Each wheel runs from its weakest to its strongest level in five steps:
    // blue, to magenta, red, yellow, green, cyan and back towards blue.
    static const uint8_t steps[9][5] = {
        {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F},
        {0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
        {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10}};
    // Which step each of red, green and blue is at, for the 24 hues.
    static const uint8_t hue[24][3] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3},
                                       {4, 0, 2}, {4, 0, 1}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0},
                                       {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1},
                                       {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
    // Wheels come in threes of equal peak (0x3F, 0x1C, 0x10), each paler than the one before as
    // its weakest level rises. Wheel 1, hue 8 is entry 32 + 24 + 8 = 64: steps 4, 0, 0 give 3F,
    // 1F, 1F, a light red.
    for (int w = 0; w < 9; ++w)
        for (int h = 0; h < 24; ++h)
            set(32 + w * 24 + h, steps[w][hue[h][0]], steps[w][hue[h][1]], steps[w][hue[h][2]]);
    return t;  // 248..255 stay black
}

DacTable make_text() {
    DacTable t{};
    // EGA colour bits: 5 4 3 = secondary red, green, blue; 2 1 0 = primary.
    for (int i = 0; i < 64; ++i)
        for (int c = 0; c < 3; ++c) {
            // c runs red, green, blue while the bits run downwards, hence the subtraction. For i =
            // 0x14, bit 2 gives red 0x2A and bit 4 gives green 0x15: brown.
            int primary = (i >> (2 - c)) & 1;
            int secondary = (i >> (5 - c)) & 1;
            // Both bits together give 0x3F, the 6-bit maximum.
            t[i * 3 + c] = static_cast<uint8_t>(0x2A * primary + 0x15 * secondary);
        }
    return t;
}
}  // namespace

const DacTable& default_256_colour_palette() {
    static const DacTable table = make_default_256();
    return table;
}

const DacTable& text_mode_palette() {
    static const DacTable table = make_text();
    return table;
}

// Only the low four bits count. Colour 6 goes to 0x14 to get brown, and 8..15 go to 0x38..0x3F,
// where all three secondary bits are set.
uint8_t text_colour_entry(uint8_t colour) {
    static const uint8_t entries[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                        0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    return entries[colour & 15];
}
