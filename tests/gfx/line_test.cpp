// The line rasteriser: exact pixels in both directions, both clip strengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gfx_fixture.h"
#include "tools/support/xorshift.h"

namespace {
struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    std::set<Pixel> pixels;
};

class LineTest : public GfxTest, public ::testing::WithParamInterface<LineCase> {};

// Bresenham's choices, worked out by hand; a line and its reverse differ.
const LineCase exact_cases[] = {
    {"EqualEndsOnePixel", 7, 9, 7, 9, {{7, 9}}},
    {"HorizontalLeftwards", 5, 10, 0, 10, {{5, 10}, {4, 10}, {3, 10}, {2, 10}, {1, 10}, {0, 10}}},
    {"VerticalUpwards", 3, 4, 3, 1, {{3, 4}, {3, 3}, {3, 2}, {3, 1}}},
    {"ShallowZeroErrorGoesDiagonal", 0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
    {"ShallowReversed", 2, 1, 0, 0, {{2, 1}, {1, 0}, {0, 0}}},
    {"ShallowOneInThree", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    {"ShallowLonger", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    {"ShallowRisingRight", 0, 1, 2, 0, {{0, 1}, {1, 0}, {2, 0}}},
    {"SteepDownwards", 0, 0, 1, 2, {{0, 0}, {1, 1}, {1, 2}}},
    {"SteepReversed", 1, 2, 0, 0, {{1, 2}, {0, 1}, {0, 0}}},
    {"SteepRisingRight", 0, 2, 1, 0, {{0, 2}, {1, 1}, {1, 0}}},
    {"EqualDistancesDiagonal", 3, 3, 0, 0, {{3, 3}, {2, 2}, {1, 1}, {0, 0}}},
};

TEST_P(LineTest, SetsExactlyThesePixels) {
    const LineCase& c = GetParam();
    intro.line_colour = 9;
    line(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(painted(), c.pixels);
    for (const Pixel& p : c.pixels) EXPECT_EQ(at(p.first, p.second), 9);
    EXPECT_EQ(line_x0, c.x0) << "the ends are left as they were";
    EXPECT_EQ(line_y1, c.y1);
}

INSTANTIATE_TEST_SUITE_P(Bresenham, LineTest, ::testing::ValuesIn(exact_cases),
                         [](const auto& info) { return std::string(info.param.name); });

std::set<Pixel> row_span(int x_from, int x_to, int y) {
    std::set<Pixel> out;
    for (int x = x_from; x <= x_to; ++x) out.insert({x, y});
    return out;
}

std::set<Pixel> diagonal(int x_from, int y_from, int n) {
    std::set<Pixel> out;
    for (int i = 0; i < n; ++i) out.insert({x_from + i, y_from + i});
    return out;
}

struct ClipCase {
    const char* name;
    uint8_t clip;
    int x0, y0, x1, y1;
    std::set<Pixel> pixels;
};

class ClipTest : public GfxTest, public ::testing::WithParamInterface<ClipCase> {};

const ClipCase clip_cases[] = {
    // Off: only the right edge cuts; nothing wraps onto the next row.
    {"OffRightEdge", 0, 300, 50, 340, 50, row_span(300, 319, 50)},
    {"OffRightEdgeDiagonal", 0, 310, 10, 330, 30, diagonal(310, 10, 10)},
    {"OffWhollyRightOfTheFrame", 0, 320, 0, 400, 199, {}},
    {"OnRightEdge", 1, 300, 50, 340, 50, row_span(300, 319, 50)},
    {"OnTopLeftCorner", 1, -10, -10, 10, 10, diagonal(0, 0, 11)},
    {"OnAcrossTheWholeWidth", 1, -5, 100, 330, 100, row_span(0, 319, 100)},
    {"OnAboveTheTop", 1, 5, -3, 5, 3, {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
    {"OnBelowTheBottom", 1, 0, 195, 0, 205, {{0, 195}, {0, 196}, {0, 197}, {0, 198}, {0, 199}}},
    {"OnBottomRightCorner", 1, 319, 199, 330, 210, {{319, 199}}},
    {"OnWhollyOutside", 1, -50, -50, -10, -10, {}},
    {"AnyNonZeroFlagClips", 0x80, -10, -10, 10, 10, diagonal(0, 0, 11)},
};

TEST_P(ClipTest, DropsOnlyThePixelsOffItsEdges) {
    const ClipCase& c = GetParam();
    intro.clip_enabled = c.clip;
    intro.line_colour = 1;
    line(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(painted(), c.pixels);
    EXPECT_TRUE(tail_untouched());
}

INSTANTIATE_TEST_SUITE_P(Strengths, ClipTest, ::testing::ValuesIn(clip_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines inside the frame, in every direction: one pixel per step of the
// major axis, both ends included, each within half a pixel of the true
// line; and clipping changes nothing for them.
TEST_F(GfxTest, EveryLineStaysOnItsTrueCourse) {
    Xorshift32 random(1995);
    intro.line_colour = 3;
    for (int n = 0; n < 200; ++n) {
        int x0 = random.between(0, 319), y0 = random.between(0, 199), x1 = random.between(0, 319),
            y1 = random.between(0, 199);
        if (n % 4 == 0) y1 = std::clamp(y0 + (x1 - x0) / 8, 0, 199);  // shallow ones too
        SCOPED_TRACE(::testing::Message() << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")");
        far_fill(frame.segment, 0, ground, frame_bytes);
        intro.clip_enabled = static_cast<uint8_t>(n & 1);
        line(x0, y0, x1, y1);
        std::set<Pixel> got = painted();
        int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        ASSERT_EQ(got.size(), static_cast<size_t>(std::max(dx, dy) + 1));
        EXPECT_TRUE(got.count({x0, y0}) && got.count({x1, y1}));
        bool x_major = dx >= dy;
        std::set<int> majors;
        for (const Pixel& p : got) {
            int major = x_major ? p.first : p.second, minor = x_major ? p.second : p.first;
            int m0 = x_major ? x0 : y0, m1 = x_major ? x1 : y1, n0 = x_major ? y0 : x0, n1 = x_major ? y1 : x1;
            majors.insert(major);
            double ideal = m0 == m1 ? n0 : n0 + double(major - m0) * (n1 - n0) / (m1 - m0);
            EXPECT_LE(std::fabs(minor - ideal), 0.5);
        }
        EXPECT_EQ(majors.size(), got.size()) << "one pixel per step of the major axis";
    }
}

// The whole walk of a line, step by step, and those of its points that lie
// on the frame: what a clipped line must set however far its ends lie off it.
std::set<Pixel> walk_on_frame(int x0, int y0, int x1, int y1) {
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    bool x_major = dx >= dy;
    int step_x = x0 > x1 ? -1 : 1, step_y = y0 > y1 ? -1 : 1;
    int major = x_major ? dx : dy, minor = x_major ? dy : dx;
    int error = 2 * minor - major, x = x0, y = y0;
    std::set<Pixel> out;
    for (int k = 0; k <= major; ++k) {
        if (x >= 0 && x < frame_width && y >= 0 && y < frame_height) out.insert({x, y});
        if (error >= 0) {
            error += 2 * (minor - major);
            x += step_x;
            y += step_y;
        } else {
            error += 2 * minor;
            (x_major ? x : y) += x_major ? step_x : step_y;
        }
    }
    return out;
}

// The flying shapes' sides reach hundreds of pixels past the edges: the
// clipped walk starts and ends at the frame and must land on the same points.
TEST_F(GfxTest, AClippedLineSetsThePointsOfItsWholeWalkOnTheFrame) {
    Xorshift32 random(1996);
    intro.clip_enabled = 1;
    intro.line_colour = 7;
    for (int n = 0; n < 400; ++n) {
        auto coordinate = [&] { return n % 3 == 0 ? random.between(-40, 360) : random.between(-3000, 3300); };
        int x0 = coordinate(), y0 = coordinate(), x1 = coordinate(), y1 = coordinate();
        if (n % 8 == 1) y1 = y0;  // level, upright and diagonal lines too
        if (n % 8 == 2) x1 = x0;
        if (n % 8 == 3) y1 = y0 + (x1 - x0);
        SCOPED_TRACE(::testing::Message() << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")");
        far_fill(frame.segment, 0, ground, 0x10000);
        line(x0, y0, x1, y1);
        ASSERT_EQ(painted(), walk_on_frame(x0, y0, x1, y1));
        ASSERT_TRUE(tail_untouched());
    }
}

// Nothing carries over from one line to the next: the wireframe erases last
// frame's object by drawing the same segments again in colour 0.
TEST_F(GfxTest, DrawingTheSameEndsAgainInColourZeroErasesTheLine) {
    intro.line_colour = 5;
    line(10, 150, 200, 20);
    line(0, 0, 7, 3);
    intro.line_colour = 0;
    line(10, 150, 200, 20);
    line(0, 0, 7, 3);
    std::set<Pixel> drawn = painted();
    EXPECT_EQ(drawn.size(), 191u + 8u);
    for (const Pixel& p : drawn) EXPECT_EQ(at(p.first, p.second), 0);
}
}  // namespace
