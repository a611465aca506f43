// The wireframe object and the flying shapes: projected ends, drawn in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "gfx_fixture.h"
#include "intro/data/shape_outline.h"
#include "intro/data/shape_positions.h"
#include "intro/data/star_shape.h"
#include "intro/gfx/shapes.h"
#include "intro/gfx/wireframe.h"
#include "tests/support/shapes/star_segments.h"

namespace {
std::set<Pixel> moved(std::set<Pixel> pixels, int dx, int dy) {
    std::set<Pixel> out;
    for (const Pixel& p : pixels) out.insert({p.first + dx, p.second + dy});
    return out;
}

// Each segment is projected, moved by the centre and drawn first end to second.
TEST_F(GfxTest, DrawModelDrawsEverySegmentFromItsFirstEnd) {
    std::array<ModelSegment, model_segment_count> set{};
    set[0] = {{0, 0, 1}, {2, 1, 1}};          // depth 1: no scaling
    set[1] = {{2, 11, 1}, {0, 10, 1}};        // the same slope drawn backwards picks other pixels
    set[2] = {{-50, 5, -30}, {-50, 5, -30}};  // projects to (-51, 5): truncated towards zero
    for (int i = 3; i < model_segment_count; ++i) set[i] = {{20, 20, 1}, {20, 20, 1}};
    intro.centre_x = 100;
    intro.centre_y = 60;
    intro.line_colour = 4;
    draw_model(set.data(), frame);
    std::set<Pixel> expected = {{0, 0}, {1, 1}, {2, 1}, {2, 11}, {1, 10}, {0, 10}, {-51, 5}, {20, 20}};
    EXPECT_EQ(painted(), moved(expected, 100, 60));
}

TEST_F(GfxTest, CollapsedStarSegmentsDrawOneDotAtTheRightTip) {
    std::array<ModelSegment, model_segment_count> set{};
    for (int i = 0; i < model_segment_count; ++i) set[i] = star_shape[i >= 32 ? i : 32];
    intro.centre_x = 200;
    intro.centre_y = 141;
    intro.line_colour = 9;
    draw_model(set.data(), frame);
    EXPECT_EQ(painted(), (std::set<Pixel>{{250, 141}}));
}

// draw_model keeps its last drawing and replays it for the same input, as
// the wireframe's erase of the frame before is; whatever input changed, the
// second drawing must be what a first one with that input is.
struct Redraw {
    const char* name;
    int centre_dx, centre_dy;
    int coordinate_change;
    uint8_t clip;
};

class RedrawTest : public GfxTest, public ::testing::WithParamInterface<Redraw> {
protected:
    struct Drawing {
        std::set<Pixel> pixels;
        std::array<int16_t, 4> ends;
    };

    Drawing draw(const ModelSegment* set) {
        far_fill(frame.segment, 0, ground, 0x10000);
        draw_model(set, frame);
        return {painted(), {line_x0, line_y0, line_x1, line_y1}};
    }
};

const Redraw redraws[] = {
    {"SameInputAgain", 0, 0, 0, 0},       {"CentreMovedRight", 1, 0, 0, 0}, {"CentreMovedDown", 0, 1, 0, 0},
    {"OneCoordinateChanged", 0, 0, 1, 0}, {"ClippingTurnedOn", 0, 0, 0, 1},
};

TEST_P(RedrawTest, DrawsWhatAFirstDrawingWould) {
    const Redraw& r = GetParam();
    std::array<ModelSegment, model_segment_count> first{}, second{}, other{};
    std::copy(star_shape, star_shape + model_segment_count, first.begin());
    second = first;
    second[2].a.y = static_cast<int16_t>(second[2].a.y + 3 * r.coordinate_change);
    intro.centre_x = 290;  // off the right edge and above the top, where clipping tells
    intro.centre_y = 20;
    intro.line_colour = 1;
    draw(first.data());

    intro.centre_x = static_cast<int16_t>(intro.centre_x + r.centre_dx);
    intro.centre_y = static_cast<int16_t>(intro.centre_y + r.centre_dy);
    intro.clip_enabled = r.clip;
    intro.line_colour = 2;
    line_x0 = line_y0 = line_x1 = line_y1 = 999;  // a line drawn in between
    Drawing again = draw(second.data());

    const IntroState kept = intro;
    intro.centre_x = 100;
    intro.clip_enabled = static_cast<uint8_t>(1 - r.clip);
    draw(other.data());  // a drawing that shares nothing with the first
    intro = kept;
    Drawing fresh = draw(second.data());
    EXPECT_EQ(again.pixels, fresh.pixels);
    EXPECT_EQ(again.ends, fresh.ends) << "the last segment's ends are left as a drawing leaves them";
    EXPECT_FALSE(fresh.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, RedrawTest, ::testing::ValuesIn(redraws),
                         [](const auto& info) { return std::string(info.param.name); });

// The wireframe starts off the right edge with clipping off: only what lies
// beyond column 319 is lost, and nothing wraps onto the next rows.
TEST_F(GfxTest, StarOffTheRightEdgeKeepsItsVisiblePart) {
    intro.centre_x = 300;
    intro.centre_y = 141;
    intro.line_colour = 2;
    draw_model(star_shape, frame);
    std::set<Pixel> got = painted();
    ASSERT_FALSE(got.empty());
    for (const Pixel& p : got) {
        EXPECT_GE(p.first, 300 - 55);
        EXPECT_LE(p.first, 319);
        EXPECT_GE(p.second, 141 - 55);
        EXPECT_LE(p.second, 141 + 55);
    }
    EXPECT_TRUE(got.count({300 - 50, 141})) << "the left tip";
    EXPECT_TRUE(got.count({300, 141 - 50})) << "the top tip";
}

class ShapesTest : public GfxTest {
protected:
    std::array<ShapePosition, shape_count> saved{};
    void SetUp() override {
        GfxTest::SetUp();
        std::copy(std::begin(shape_positions), std::end(shape_positions), saved.begin());
        // Nine shapes parked far off the right edge; clipped away whole.
        for (ShapePosition& p : shape_positions) p = {20000, 100, 100};
        intro.clip_enabled = 1;
        intro.line_colour = 255;
    }
    void TearDown() override { std::copy(saved.begin(), saved.end(), shape_positions); }
};

struct ShapeCase {
    const char* name;
    ShapePosition at;
    std::array<Pixel, 6> corners;  // on the screen, at depths z, z + 50, ... z + 250
};

// Each corner is x (250 - d) / 249, truncated, plus the centre.
const ShapeCase shape_cases[] = {
    // (0, -50) at depth 100 gives (0, -30); the corner at depth 250 is the centre.
    {"StartsNearAndShrinksToTheCentre",
     {160, 100, 100},
     {{{160, 70}, {178, 94}, {166, 108}, {160, 100}, {169, 103}, {160, 120}}}},
    // Side 0 of a copy at 550 ends at depth 600: (45, -15) gives (-63, 21).
    {"BeyondTheCentreIsMirroredAndLarge",
     {160, 100, 550},
     {{{160, 160}, {97, 121}, {112, 36}, {214, 28}, {250, 130}, {160, 210}}}},
};

class ShapeCorners : public ShapesTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeCorners, SidesRunFromCornerToCornerFiftyDeeperEach) {
    const ShapeCase& c = GetParam();
    shape_positions[3] = c.at;
    draw_shapes(frame);
    std::set<Pixel> got = painted();
    far_fill(frame.segment, 0, ground, frame_bytes);
    for (int k = 0; k < shape_outline_sides; ++k)
        line(c.corners[k].first, c.corners[k].second, c.corners[k + 1].first, c.corners[k + 1].second);
    EXPECT_EQ(got, painted());
    EXPECT_EQ(shape_positions[3].z, c.at.z) << "positions are left as they were";
}

INSTANTIATE_TEST_SUITE_P(Cases, ShapeCorners, ::testing::ValuesIn(shape_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored spiral reaches past every edge; clipped, nothing lands outside
// the frame.
TEST_F(ShapesTest, StoredSpiralIsClippedToTheFrame) {
    std::copy(saved.begin(), saved.end(), shape_positions);
    draw_shapes(frame);
    std::set<Pixel> got = painted();
    EXPECT_TRUE(tail_untouched());
    EXPECT_TRUE(got.count({160, 70})) << "the first copy's first corner";
    EXPECT_TRUE(got.count({160, 100})) << "the centre";
    bool left = false, right = false, top = false, bottom = false;
    for (const Pixel& p : got) {
        left |= p.first == 0;
        right |= p.first == 319;
        top |= p.second == 0;
        bottom |= p.second == 199;
    }
    EXPECT_TRUE(left && right && top && bottom) << "it reaches every edge";
}

TEST(StoredShapes, AreTheTablesAsGiven) {
    const OutlineSegment outline[] = {
        {0, -50, 45, -15}, {45, -15, 30, 40}, {30, 40, -30, 40}, {-30, 40, -45, -15}, {-45, -15, 0, -50}};
    for (int k = 0; k < shape_outline_sides; ++k) {
        EXPECT_EQ(shape_outline[k].x0, outline[k].x0);
        EXPECT_EQ(shape_outline[k].y0, outline[k].y0);
        EXPECT_EQ(shape_outline[k].x1, outline[k].x1);
        EXPECT_EQ(shape_outline[k].y1, outline[k].y1);
    }
    for (int i = 0; i < shape_count; ++i) {
        EXPECT_EQ(shape_positions[i].x, 160);
        EXPECT_EQ(shape_positions[i].y, 100);
        EXPECT_EQ(shape_positions[i].z, 100 + 250 * i);
    }
}

TEST(StoredShapes, StarIsTwoPyramidsAndAFlatStarWithTheRestAtItsRightTip) {
    auto same = [](const Vertex& v, Vertex w) { return v.x == w.x && v.y == w.y && v.z == w.z; };
    // Every segment, in order and the right way round: the morph pairs them by number.
    const std::array<ModelSegment, model_segment_count> star = star_model();
    for (int i = 0; i < model_segment_count; ++i)
        EXPECT_TRUE(same(star_shape[i].a, star[i].a) && same(star_shape[i].b, star[i].b)) << "segment " << i;
    // Each part where it belongs: upper pyramid above, lower below, flat star at z = 0.
    for (int i = 0; i < star_drawn_segments; ++i) {
        for (const Vertex& v : {star_shape[i].a, star_shape[i].b}) {
            if (i < 12) EXPECT_GE(v.z, 0) << "segment " << i;
            else if (i < 24) EXPECT_LE(v.z, 0) << "segment " << i;
            else EXPECT_EQ(v.z, 0) << "segment " << i;
            EXPECT_LE(std::abs(v.x) + std::abs(v.y) + std::abs(v.z), 50) << "segment " << i;
        }
    }
}
}  // namespace
