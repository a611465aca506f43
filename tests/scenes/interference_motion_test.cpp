// The interference scene step by step: the step number, the rings of every
// step in their window and the ramp's closing fade, worked out from the
// scene's rules.
#include <gtest/gtest.h>

#include "intro_run.h"
#include "rule_drawing.h"

namespace {

// The grey ramp in picture form, dark to bright to dark, as stored.
std::array<int, 256> ramp() {
    std::array<int, 256> v{};
    for (int i = 0; i < 256; ++i) {
        const int half = (i % 64) / 2;
        v[static_cast<size_t>(i)] = i < 64    ? 4 * half
                                    : i < 128 ? 124 + 4 * half
                                    : i < 192 ? 252 - 4 * half
                                              : 128 - 4 * half;
    }
    return v;
}

// The ramp in the DAC after `fades` fades, each taking 8 from every byte above 8.
std::array<uint8_t, 768> ramp_dac(int fades) {
    std::array<uint8_t, 768> dac{};
    const std::array<int, 256> grey = ramp();
    for (int i = 0; i < 256; ++i) {
        int v = grey[static_cast<size_t>(i)];
        for (int f = 0; f < fades && v > 8; ++f) v -= 8;
        for (int c = 0; c < 3; ++c) dac[static_cast<size_t>(3 * i + c)] = static_cast<uint8_t>(v >> 2);
    }
    return dac;
}

// Black, with step t's rings (t^2 - t x + x^2 + y^2) mod 256 in the window
// of 250 x 100 pixels at column 35, row 50; pattern x and y count from 1.
Picture rings(int t) {
    Picture p;
    for (int y = 1; y <= 100 && t > 0; ++y)
        for (int x = 1; x <= 250; ++x) p.at(34 + x, 49 + y) = static_cast<uint8_t>(t * t - t * x + x * x + y * y);
    return p;
}

TEST(InterferenceMotion, EveryStepShowsItsRingsUnderTheRampFadedAsTheRulesSay) {
    const std::array<uint8_t, 3> first_entries[] = {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}};  // 0, 0, 4 >> 2
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(ramp_dac(0)[static_cast<size_t>(3 * i + c)], first_entries[i][c]);
    ASSERT_EQ(ramp()[62], 124);
    ASSERT_EQ(ramp()[65], 124);
    ASSERT_EQ(ramp()[128], 252);
    ASSERT_EQ(ramp()[255], 4);
    ASSERT_EQ(rings(1).at(35, 50), 2);  // t = 1, x = y = 1

    const IntroRun& run = intro_run();
    const SceneResult& scene = run[Scene::interference];
    ASSERT_EQ(scene.ticks(), 381u);  // a step a tick, 381 computed
    // Tick t shows step t (tick 0 the black screen under the full ramp),
    // faded once for each step from 350 on; step 381 finds nothing to fade and is never shown.
    for (int t = 0; t <= 380; ++t) {
        const size_t i = static_cast<size_t>(scene.first_frame) + static_cast<size_t>(t);
        ASSERT_EQ(run.moments.at(i).state.interference_step, t + 1) << "tick " << t;
        ASSERT_EQ(dac_differences(ramp_dac(std::max(t - 349, 0)), run.frames.at(i).dac), "") << "step " << t;
        ASSERT_EQ(picture_differences(rings(t).pixels, run.frames.at(i).pixels), "") << "step " << t;
    }
    EXPECT_EQ(scene.state.interference_step, 382);
    EXPECT_EQ(dac_differences(ramp_dac(32), scene.dac), "");
    EXPECT_EQ(ramp_dac(32), ramp_dac(31));
}

}  // namespace
