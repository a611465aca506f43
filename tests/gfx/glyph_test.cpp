// The typer: the text, the character to glyph mapping, placement and
// transparency.
#include <gtest/gtest.h>

#include <string>

#include "gfx_fixture.h"
#include "intro/data/font_glyphs.h"
#include "intro/data/typed_text.h"
#include "intro/gfx/glyph.h"

namespace {
TEST(TypedText, IsTenLinesOfTwentyAsListed) {
    const char* lines[] = {
        "VEXOR PRESENTZ:", "PILMO DRASK", "OUR INTRO 4 LUMEN 95", "SPRING PARDEY...", "",
        "IT HAS",          "NO MEANING",  "WE WANTED 2",          "SHOW SOME",        "ACTIVITY!"};
    ASSERT_EQ(typed_text_length, 200);
    for (int l = 0; l < typed_text_lines; ++l) {
        std::string padded = lines[l];
        padded.resize(typed_text_line_length, ' ');
        EXPECT_EQ(std::string(typed_text.at + 20 * l, 20), padded) << "line " << l;
    }
    for (char c : typed_text.at)
        EXPECT_TRUE(c == ' ' || glyph_number(c) != glyph_space) << "'" << c << "' is not in the font";
}

TEST(GlyphNumber, MapsTheFontsCharacters) {
    struct Case {
        char c;
        uint8_t glyph;
    };
    const Case cases[] = {{'A', 0},  {'M', 12}, {'Z', 25}, {'.', 26}, {'!', 27}, {':', 28},
                          {'2', 29}, {'4', 30}, {'5', 31}, {'8', 32}, {'9', 33}, {' ', 34},
                          {'3', 34}, {'a', 34}, {'@', 34}, {'[', 34}};  // not in the font: as a space
    for (const Case& c : cases) EXPECT_EQ(glyph_number(c.c), c.glyph) << "'" << c.c << "'";
}

class GlyphTest : public GfxTest {
protected:
    // Types character n where the wireframe scene puts it.
    void type(uint16_t n) {
        intro.typer_char_index = n;
        intro.typer_x = static_cast<int16_t>(1 + 16 * (n % 20));
        intro.typer_row_offset = static_cast<uint16_t>(6400 * (n / 20));
        draw_glyph(frame);
    }

    // The glyph's opaque pixels at (left, top); everything else left as it was.
    void expect_glyph_at(uint8_t glyph, int left, int top) {
        const uint8_t* record = font_glyphs + glyph * font_glyph_bytes;
        std::vector<uint8_t> bytes = frame_bytes_now();
        for (int i = 0; i < frame_bytes; ++i) {
            int x = i % frame_width - left, y = i / frame_width - top;
            bool inside = x >= 0 && x < glyph_columns && y >= 0 && y < glyph_rows;
            uint8_t g = inside ? record[y * glyph_columns + x] : glyph_transparent;
            ASSERT_EQ(bytes[i], g == glyph_transparent ? ground : g)
                << "at (" << x << ", " << y << ") of the glyph";
        }
    }
};

TEST_F(GlyphTest, CharacterNStandsInColumnOnePlusSixteenNAndRowTwentyNDivTwenty) {
    struct Case {
        uint16_t n;
        int left, top;
    };
    for (Case c : {Case{0, 1, 0}, Case{21, 17, 20}, Case{80, 1, 80}, Case{180, 1, 180}}) {
        SCOPED_TRACE(::testing::Message() << "character " << c.n);
        far_fill(frame.segment, 0, ground, frame_bytes);
        type(c.n);
        expect_glyph_at(glyph_number(typed_text.at[c.n]), c.left, c.top);
    }
}

// "OUR INTRO 4 LUMEN 95" ends at column 320: only the always transparent
// column 15 would reach the first pixel of the next row.
TEST_F(GlyphTest, LastGlyphOfALineStopsAtTheRightEdge) {
    type(59);
    expect_glyph_at(glyph_number('5'), 305, 40);
    for (int r = 0; r < glyph_rows + 1; ++r) EXPECT_EQ(at(0, 41 + r), ground) << "row " << 41 + r;
}

TEST_F(GlyphTest, FullStopAndExclamationMarkDrawDifferently) {
    type(73);  // the first full stop of "SPRING PARDEY..."
    ASSERT_EQ(typed_text.at[73], '.');
    std::vector<uint8_t> stop = frame_bytes_now();
    far_fill(frame.segment, 0, ground, frame_bytes);
    intro.typer_char_index = 188;  // "ACTIVITY!", drawn where the full stop was
    ASSERT_EQ(typed_text.at[188], '!');
    draw_glyph(frame);
    EXPECT_NE(frame_bytes_now(), stop);
    expect_glyph_at(27, 1 + 16 * 13, 60);
}

TEST_F(GlyphTest, SpacesAndCharactersPastTheEndDrawNothing) {
    type(5);    // the space in "VEXOR PRESENTZ:"
    type(199);  // the text's last character, a space
    type(200);  // the scene may move on after the text
    EXPECT_TRUE(painted().empty());
    EXPECT_TRUE(tail_untouched());
}

// Transparent pixels keep what is under them: letters typed over a pattern.
TEST_F(GlyphTest, TransparentPixelsLeaveTheTargetAsItWas) {
    for (uint16_t i = 0; i < 20 * frame_width; ++i) frame.put(i, static_cast<uint8_t>(i % 7 == 0 ? 0x10 : ground));
    type(0);
    const uint8_t* record = font_glyphs + glyph_number('V') * font_glyph_bytes;
    for (int y = 0; y < glyph_rows; ++y)
        for (int x = 0; x < glyph_columns; ++x) {
            uint16_t offset = static_cast<uint16_t>(y * frame_width + 1 + x);
            uint8_t g = record[y * glyph_columns + x];
            uint8_t under = offset % 7 == 0 ? 0x10 : ground;
            ASSERT_EQ(frame.get(offset), g == glyph_transparent ? under : g) << "(" << x << ", " << y << ")";
        }
}
}  // namespace
