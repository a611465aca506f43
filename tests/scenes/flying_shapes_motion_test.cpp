// The flying shapes scene tick by tick: the white flash, the ground's and
// the outlines' fades, the ten depths and the frame counter, each worked out
// from the scene's rules, and every spiral it shows drawn anew from them.
#include <gtest/gtest.h>

#include <algorithm>

#include "intro_run.h"
#include "rule_drawing.h"

namespace {

using Dac = std::array<uint8_t, 768>;
struct Rgb {
    int r, g, b;
};

// The pentagon, side by side, in model units.
const int outline[5][4] = {{0, -50, 45, -15},
                           {45, -15, 30, 40},
                           {30, 40, -30, 40},
                           {-30, 40, -45, -15},
                           {-45, -15, 0, -50}};

// Shape i's depth after s frames: 100 + 250 i, 50 deeper a frame, 2600 and
// beyond starting again at 100: a cycle of the 50 depths 100 to 2550.
int depth(int i, int s) { return 100 + 50 * ((5 * i + s) % 50); }

// The frame that frame s draws (s = 0: the ground alone).
Picture spiral(int s) {
    Picture p;
    std::fill(p.pixels.begin(), p.pixels.end(), 15);
    for (int i = 0; i < 10 && s > 0; ++i) {
        int d = depth(i, s);
        for (const int* side : outline) {
            const int x0 = rule_project(side[0], d, 250) + 160, y0 = rule_project(side[1], d, 250) + 100;
            d += 50;
            const int x1 = rule_project(side[2], d, 250) + 160, y1 = rule_project(side[3], d, 250) + 100;
            draw_rule_line(p, x0, y0, x1, y1, 255, true);
        }
    }
    return p;
}

// White down to deep blue, 4 a frame, onto floors it meets exactly.
Rgb ground_fade(int s) { return {std::max(63 - 4 * s, 3), std::max(63 - 4 * s, 19), std::max(63 - 4 * s, 39)}; }

// After c closing fades: the ground from (3, 19, 39) down 1 a fade to 0,
// the outlines from (63, 63, 38) down 2 a fade while above 1.
Rgb closing_ground(int c) { return {std::max(3 - c, 0), std::max(19 - c, 0), std::max(39 - c, 0)}; }
Rgb closing_outline(int c) { return {std::max(63 - 2 * c, 1), std::max(63 - 2 * c, 1), std::max(38 - 2 * c, 0)}; }

// What one tick of the scene shows.
struct Tick {
    int frame;       // scene_counter, or 0 in the flash
    int drawn;       // the frame whose picture is on the screen
    int depth_step;  // how often the shapes have moved
    Rgb ground, outline;
};

Tick flash(int k) {  // pass k of the flash, 1 to 44
    return {0, 0, 0, {std::min(20 + k, 63), std::min(20 + k, 63), std::min(36 + k, 63)}, {20, 20, 36}};
}

std::vector<Tick> schedule() {
    std::vector<Tick> ticks;
    for (int k = 1; k <= 44; ++k) ticks.push_back(flash(k));
    const Rgb lit = {63, 63, 38};
    for (int s = 1; s <= 99; ++s) {  // two ticks a frame: after the ground's fade, then after the drawing
        ticks.push_back({s, s - 1, s - 1, ground_fade(s), s == 1 ? Rgb{20, 20, 36} : lit});
        ticks.push_back({s, s - 1, s, ground_fade(s), lit});
    }
    for (int s = 100; s <= 130; ++s)
        ticks.push_back({s, s - 1, s, closing_ground(s - 99), closing_outline(s - 99)});
    return ticks;
}

// The wireframe scene's palette: the title's, with the ground in 15 and 252 to 255.
Dac with(Rgb ground, Rgb outline) {
    Dac dac = title_dac();
    for (int e : {15, 252, 253, 254, 255}) {
        const Rgb c = e == 15 ? ground : e == 255 ? outline : Rgb{20, 20, 36};
        dac[static_cast<size_t>(3 * e)] = static_cast<uint8_t>(c.r);
        dac[static_cast<size_t>(3 * e + 1)] = static_cast<uint8_t>(c.g);
        dac[static_cast<size_t>(3 * e + 2)] = static_cast<uint8_t>(c.b);
    }
    return dac;
}

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The schedule's landmarks, worked out by hand.
TEST(FlyingShapesMotion, TheFadesAndDepthsMeetTheirLandmarks) {
    EXPECT_TRUE(same(flash(43).ground, {63, 63, 63}) && same(flash(27).ground, {47, 47, 63}));
    EXPECT_TRUE(same(ground_fade(1), {59, 59, 59}) && same(ground_fade(6), {39, 39, 39}));
    EXPECT_TRUE(same(ground_fade(11), {19, 19, 39}) && same(ground_fade(15), {3, 19, 39}));
    EXPECT_TRUE(same(closing_ground(1), {2, 18, 38}) && same(closing_outline(1), {61, 61, 36}));
    EXPECT_TRUE(same(closing_outline(18), {27, 27, 2}) && same(closing_outline(19), {25, 25, 0}));
    EXPECT_TRUE(same(closing_outline(31), {1, 1, 0}) && same(closing_ground(32), {0, 0, 7}));
    EXPECT_EQ(depth(0, 1), 150);
    EXPECT_EQ(depth(9, 1), 2400);
    EXPECT_EQ(depth(0, 49), 2550);
    EXPECT_EQ(depth(0, 50), 100);
}

TEST(FlyingShapesMotion, EveryTickShowsTheFlashFadesAndSpiralAsTheRulesSay) {
    const IntroRun& run = intro_run();
    const SceneResult& scene = run[Scene::flying_shapes];
    const std::vector<Tick> ticks = schedule();
    ASSERT_EQ(scene.ticks(), ticks.size());
    std::vector<Picture> pictures;
    for (int s = 0; s <= 130; ++s) pictures.push_back(spiral(s));
    for (size_t t = 0; t < ticks.size(); ++t) {
        const Tick& e = ticks[t];
        const VideoFrame& shown = run.frames.at(scene.first_frame + t);
        const FrameMoment& moment = run.moments.at(scene.first_frame + t);
        ASSERT_EQ(dac_differences(with(e.ground, e.outline), shown.dac), "")
            << "tick " << t << ", frame " << e.frame;
        ASSERT_EQ(picture_differences(pictures[static_cast<size_t>(e.drawn)].pixels, shown.pixels), "")
            << "tick " << t << ", frame " << e.frame;
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(moment.depths[static_cast<size_t>(i)], depth(i, e.depth_step))
                << "shape " << i << ", tick " << t;
        if (e.frame) {
            ASSERT_EQ(moment.state.scene_counter, e.frame) << "tick " << t;
        }
        const Rgb fields = e.frame < 100 ? e.ground : ground_fade(99);  // the closing fades its own bytes
        ASSERT_EQ(moment.state.colour_red, fields.r) << "tick " << t;
        ASSERT_EQ(moment.state.colour_green, fields.g) << "tick " << t;
        ASSERT_EQ(moment.state.colour_blue, fields.b) << "tick " << t;
    }
    // Frame 130's picture ends the scene under the last fade's colours.
    EXPECT_EQ(picture_differences(spiral(130).pixels, scene.frame_pixels()), "");
    EXPECT_EQ(dac_differences(with(closing_ground(32), closing_outline(32)), scene.dac), "");
    EXPECT_EQ(scene.state.scene_counter, 131);
}

}  // namespace
