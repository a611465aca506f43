// The stored font: its records' layout and what the glyphs look like.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "font_glyphs.h"

namespace {

constexpr int transparent = 15;
constexpr int space_glyph = 34;
constexpr int dot_glyph = 26;
constexpr int exclamation_glyph = 27;
constexpr int colon_glyph = 28;

// Rows take 19 * 16 = 304 bytes, so the byte at 304 of a record is no pixel. Glyph 1, row 2,
// column 3 is byte 305 + 32 + 3 = 340.
uint8_t pixel(int g, int row, int column) { return font_glyphs[g * 305 + row * 16 + column]; }

// Records 26 to 28 are punctuation and 34 is the space.
bool is_letter_or_digit(int g) { return g < 26 || (g >= 29 && g <= 33); }

TEST(FontGlyphs, EveryRecordIsNineteenRowsOfSixteenAndTheSpareByte) {
    EXPECT_EQ(sizeof(font_glyphs), 35u * 305u);
    for (int g = 0; g < 35; ++g) {
        SCOPED_TRACE("glyph " + std::to_string(g));
        EXPECT_EQ(font_glyphs[g * 305 + 304], 0x20);
        for (int r = 0; r < 19; ++r) {
            EXPECT_EQ(pixel(g, r, 15), transparent) << "row " << r;
            for (int c = 0; c < 15; ++c) {
                const int v = pixel(g, r, c);
                EXPECT_TRUE(v == transparent || v == 253 || v == 254 || v == 255)
                    << "row " << r << " column " << c << " is " << v;
            }
        }
    }
}

TEST(FontGlyphs, LettersAndDigitsFillTheirBoxAndAreMostlyBody) {
    for (int g = 0; g < 35; ++g) {
        if (!is_letter_or_digit(g)) continue;
        SCOPED_TRACE("glyph " + std::to_string(g));
        bool top = false, bottom = false, left = false, right = false;
        // Value 253 counts as body; 254 and 255, the other drawn values allowed, count as shade.
        int body = 0, shade = 0;
        for (int r = 0; r < 19; ++r)
            for (int c = 0; c < 15; ++c) {
                const int v = pixel(g, r, c);
                if (v == transparent) continue;
                top |= r == 0;
                bottom |= r == 18;
                left |= c == 0;
                right |= c == 14;
                (v == 253 ? body : shade)++;
            }
        EXPECT_TRUE(top && bottom && left && right);
        EXPECT_GT(body, shade);
        EXPECT_GT(shade, 0);  // the shaded edges are there
    }
}

TEST(FontGlyphs, SpaceIsFullyTransparent) {
    for (int r = 0; r < 19; ++r)
        for (int c = 0; c < 16; ++c) EXPECT_EQ(pixel(space_glyph, r, c), transparent);
}

TEST(FontGlyphs, FullStopIsADotOnTheBaseLine) {
    bool drawn = false;
    for (int r = 0; r < 19; ++r)
        for (int c = 0; c < 16; ++c)
            if (pixel(dot_glyph, r, c) != transparent) {
                EXPECT_GE(r, 15) << "column " << c;
                drawn = true;
            }
    // The row check runs only for drawn pixels, so without this an empty glyph would pass.
    EXPECT_TRUE(drawn);
}

TEST(FontGlyphs, EveryGlyphDiffersFromEveryOther) {
    std::set<std::vector<uint8_t>> seen;
    for (int g = 0; g < 35; ++g) {
        // Only the 304 pixel bytes are compared; insert reports false if an equal image is already
        // in the set.
        std::vector<uint8_t> image(font_glyphs + g * 305, font_glyphs + g * 305 + 304);
        EXPECT_TRUE(seen.insert(image).second) << "glyph " << g << " repeats an earlier one";
    }
    // Named here because the text leans on them: "PRESENTZ:", "PARDEY...", "ACTIVITY!".
    EXPECT_NE(pixel(dot_glyph, 16, 7), transparent);
    EXPECT_NE(pixel(exclamation_glyph, 5, 7), transparent);
    EXPECT_NE(pixel(colon_glyph, 6, 7), transparent);
}

}  // namespace
