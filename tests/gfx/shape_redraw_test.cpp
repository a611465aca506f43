// The flying shapes drawn frame after frame, each frame held to the shapes
// drawn anew by their rule: the walks kept for each place and the erase that
// undoes a drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "gfx_fixture.h"
#include "intro/data/shape_outline.h"
#include "intro/data/shape_positions.h"
#include "intro/gfx/shapes.h"

namespace {
using Places = std::array<ShapePosition, shape_count>;

class ShapeRedrawTest : public GfxTest {
protected:
    Places saved{};
    uint16_t reference_segment = 0;

    void SetUp() override {
        GfxTest::SetUp();
        std::copy(std::begin(shape_positions), std::end(shape_positions), saved.begin());
        ASSERT_EQ(dos_allocate(0x1000, &reference_segment), 0);
        intro.clip_enabled = 1;
        intro.line_colour = 255;
    }
    void TearDown() override { std::copy(saved.begin(), saved.end(), shape_positions); }

    // The shapes at these places drawn by their rule with draw_line on a
    // frame of ground: what draw_shapes has to match. Side k of a shape runs
    // from depth z + 50 k to z + 50 (k + 1), each end (x, y) at depth d seen
    // at x (250 - d) / 249, y (250 - d) / 249 (truncated) from the shape's
    // place.
    std::vector<uint8_t> reference(const Places& places) {
        Frame target{reference_segment};
        target.fill(ground);
        auto seen = [](int v, int depth) { return v * (250 - depth) / 249; };
        for (const ShapePosition& at : places) {
            for (int k = 0; k < shape_outline_sides; ++k) {
                const OutlineSegment& side = shape_outline[k];
                const int from = at.z + 50 * k, to = from + 50;
                line_x0 = static_cast<int16_t>(at.x + seen(side.x0, from));
                line_y0 = static_cast<int16_t>(at.y + seen(side.y0, from));
                line_x1 = static_cast<int16_t>(at.x + seen(side.x1, to));
                line_y1 = static_cast<int16_t>(at.y + seen(side.y1, to));
                draw_line(target);
            }
        }
        std::vector<uint8_t> bytes(frame_bytes);
        far_read_near(bytes.data(), reference_segment, 0, frame_bytes);
        return bytes;
    }

    // One frame as the scene makes it: the last drawing erased, the new one drawn.
    void redraw(const Places& places) {
        std::copy(places.begin(), places.end(), shape_positions);
        erase_shapes(frame, ground);
        draw_shapes(frame);
    }
};

Places stored_flight() {
    Places places{};
    for (int i = 0; i < shape_count; ++i) places[i] = {160, 100, static_cast<int16_t>(100 + 250 * i)};
    return places;
}

// The scene's flight: in five steps the ten shapes pass all 50 depths, so
// that the later steps replay kept walks. Each frame as if drawn anew.
TEST_F(ShapeRedrawTest, FlightFramesMatchFreshDrawings) {
    Places places = stored_flight();
    for (int step = 0; step < 12; ++step) {
        for (ShapePosition& p : places) p.z = static_cast<int16_t>(p.z + 50 >= 2600 ? 100 : p.z + 50);
        redraw(places);
        ASSERT_EQ(frame_bytes_now(), reference(places)) << "step " << step;
    }
    EXPECT_TRUE(tail_untouched());
}

struct RedrawCase {
    const char* name;
    Places first;
    Places second;
    uint8_t second_clip;
};

Places spread(ShapePosition a, ShapePosition b) {
    Places places{};
    for (int i = 0; i < shape_count; ++i) places[i] = i % 2 ? b : a;
    return places;
}

const RedrawCase redraw_cases[] = {
    // The same depth at another place.
    {"SameDepthElsewhere", spread({160, 100, 600}, {160, 100, 850}), spread({100, 90, 600}, {170, 120, 850}), 1},
    // Depths of one slot (a slot holds 50 units of depth), both in one frame,
    // then one of them alone: the other's sides are erased.
    {"DepthsSharingASlot", spread({160, 100, 610}, {160, 100, 640}), spread({160, 100, 640}, {160, 100, 640}), 1},
    // The same places without clipping: the sides above the top row, which
    // only clipping drops, wrap round the segment instead.
    {"ClippingTurnedOff", spread({160, 5, 150}, {200, 10, 120}), spread({160, 5, 150}, {200, 10, 120}), 0},
};

class ShapeRedrawCases : public ShapeRedrawTest, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(ShapeRedrawCases, EachFrameMatchesItsFreshDrawing) {
    const RedrawCase& c = GetParam();
    redraw(c.first);
    ASSERT_EQ(frame_bytes_now(), reference(c.first));
    intro.clip_enabled = c.second_clip;
    redraw(c.second);
    EXPECT_EQ(frame_bytes_now(), reference(c.second));
    redraw(c.first);
    EXPECT_EQ(frame_bytes_now(), reference(c.first)) << "back at the first places";
}

INSTANTIATE_TEST_SUITE_P(Cases, ShapeRedrawCases, ::testing::ValuesIn(redraw_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// An erase takes back exactly one drawing: a second erase sets nothing.
TEST_F(ShapeRedrawTest, EraseForgetsTheDrawingItUndid) {
    std::copy(saved.begin(), saved.end(), shape_positions);
    draw_shapes(frame);
    ASSERT_FALSE(painted().empty());
    erase_shapes(frame, ground);
    EXPECT_EQ(painted(), std::set<Pixel>{});
    erase_shapes(frame, 7);
    EXPECT_EQ(painted(), std::set<Pixel>{});
}
}  // namespace
