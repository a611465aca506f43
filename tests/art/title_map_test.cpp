// The title's letter map read from the rasterised drawing.
#include <gtest/gtest.h>

#include "title_map.h"

namespace {

void put(RgbImage& image, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = image.pixel(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

TEST(TitleMap, ReadsLettersShinesAndSparkles) {
    RgbImage drawing(320, 200);
    // The red value is the letter number times 10h, so A0h below is letter 10.
    put(drawing, 10, 10, 0x30, 0, 0);     // letter 3
    put(drawing, 11, 10, 255, 255, 255);  // a shine on it
    put(drawing, 12, 10, 255, 255, 255);
    put(drawing, 50, 50, 0, 255, 0);   // sparkle
    put(drawing, 60, 60, 0xA0, 0, 0);  // letter 10
    const TitleMap map = read_title_map(drawing);
    EXPECT_EQ(map.letter[10 * 320 + 10], 3);
    // This pixel touches letter 3 only through the other shine pixel at (11, 10).
    EXPECT_EQ(map.letter[10 * 320 + 12], 3);  // the shine belongs to the letter beneath
    EXPECT_EQ(map.shine[10 * 320 + 12], 1);
    EXPECT_EQ(map.sparkle[50 * 320 + 50], 1);
    EXPECT_FALSE(map.is_letter(50, 50));
    EXPECT_EQ(map.letter[60 * 320 + 60], 10);
}

TEST(TitleMap, RejectsColoursThatAreNoCode) {
    // 18h is no multiple of 10h, B0h would be letter 11, and the last colour has some blue.
    for (const auto& [r, g, b] : {std::tuple{0x18, 0, 0}, std::tuple{0xB0, 0, 0}, std::tuple{0x10, 0, 1}}) {
        RgbImage drawing(320, 200);
        put(drawing, 5, 5, uint8_t(r), uint8_t(g), uint8_t(b));
        EXPECT_THROW(read_title_map(drawing), std::runtime_error) << r << "," << g << "," << b;
    }
    EXPECT_THROW(read_title_map(RgbImage(100, 100)), std::runtime_error);
}

}  // namespace
