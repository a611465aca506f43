// The glyph shader: body and shaded edges, rounded corners, small shapes kept.
#include <gtest/gtest.h>

#include "glyph_shader.h"

namespace {

// Both bounds are inclusive, so block(0, 0, 14, 18) is 15 wide and 19 high.
GlyphMask block(int left, int top, int right, int bottom) {
    GlyphMask g{"test", {}};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) g.stroke[size_t(y)][size_t(x)] = true;
    return g;
}

uint8_t at(const std::array<uint8_t, glyph_record_bytes>& r, int x, int y) { return r[size_t(y) * 16 + x]; }

TEST(GlyphShader, BlockKeepsItsBodyAndShadesItsLowerRightEdge) {
    const auto r = shade_glyph(block(0, 0, 14, 18));
    EXPECT_EQ(at(r, 7, 9), glyph_body);
    EXPECT_EQ(at(r, 7, 0), glyph_body);         // lit top edge stays body
    EXPECT_EQ(at(r, 14, 9), glyph_edge_inner);  // right edge one step down
    EXPECT_EQ(at(r, 7, 18), glyph_edge_inner);  // bottom edge too
    EXPECT_EQ(at(r, 15, 9), glyph_transparent);
    EXPECT_EQ(r[glyph_record_bytes - 1], 0x20);
}

TEST(GlyphShader, CornersAreRounded) {
    const auto r = shade_glyph(block(0, 0, 14, 18));
    EXPECT_NE(at(r, 0, 0), glyph_body);
    EXPECT_NE(at(r, 14, 18), glyph_body);
    EXPECT_NE(at(r, 14, 18), glyph_transparent);  // the corner is softened, not cut away
}

TEST(GlyphShader, FourRowDotSurvivesTheRounding) {
    const auto r = shade_glyph(block(5, 15, 9, 18));
    // The dot covers rows 15 to 18, so row 14 just above it must stay empty.
    EXPECT_EQ(at(r, 7, 16), glyph_body);
    EXPECT_EQ(at(r, 7, 14), glyph_transparent);
}

TEST(GlyphShader, OnePixelNotchStaysOpen) {
    GlyphMask g = block(0, 0, 14, 18);
    // Clears column 7 from the top edge down to row 10, leaving stroke on both sides of it.
    for (int y = 0; y <= 10; ++y) g.stroke[size_t(y)][7] = false;
    const auto r = shade_glyph(g);
    EXPECT_EQ(at(r, 7, 5), glyph_transparent);
}

}  // namespace
