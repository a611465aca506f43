// Frames inside the scenes, against what the scenes compute.
#include <gtest/gtest.h>

#include "intro/data/interference_tables.h"
#include "intro/data/plasma_tables.h"
#include "intro/data/typed_text.h"
#include "intro_run.h"

namespace {

const VideoFrame& frame_of(Scene s, uint64_t ticks_in) {
    return intro_run().frames.at(intro_run()[s].first_frame + ticks_in);
}

bool cell_has_text(const VideoFrame& f, int j) {
    int left = 1 + 16 * (j % 20), top = 20 * (j / 20);
    for (int y = top; y < top + 19; ++y)
        for (int x = left; x < left + 16 && x < 320; ++x)
            if (f.pixels[static_cast<size_t>(320 * y + x)] >= 253) return true;
    return false;
}

TEST(WireframeFrames, CharacterJAppearsInItsCellAfterFrame4JPlus3) {
    for (int j : {0, 1, 19, 20, 41, 199}) {
        if (typed_text.at[j] == ' ') continue;
        EXPECT_FALSE(cell_has_text(frame_of(Scene::wireframe, 4 * j + 3), j)) << j;
        EXPECT_TRUE(cell_has_text(frame_of(Scene::wireframe, 4 * j + 4), j)) << j;
    }
}

TEST(WireframeFrames, TextStaysInTheCellsOfItsCharacters) {
    const VideoFrame& f = frame_of(Scene::wireframe, 1000);
    ASSERT_EQ(f.kind, VideoFrame::Kind::chained);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (f.pixels[static_cast<size_t>(320 * y + x)] < 253) continue;
            int j = (y / 20) * 20 + (x - 1) / 16;
            ASSERT_GE(x, 1);
            EXPECT_NE(typed_text.at[j], ' ') << x << "," << y;
            EXPECT_LT(y % 20, 19);
            EXPECT_LT((x - 1) % 16, 15);
        }
}

TEST(InterferenceFrames, AStepShowsItsRingsInTheWindow) {
    const int t = 100;
    const VideoFrame& f = frame_of(Scene::interference, t);
    for (int y = 1; y <= 100; ++y)
        for (int x = 1; x <= 250; ++x)
            ASSERT_EQ(f.pixels[static_cast<size_t>(320 * (49 + y) + 34 + x)],
                      static_cast<uint8_t>(t * t - t * x + x * x + y * y))
                << x << "," << y;
    // The full grey ramp, dark to bright to dark, before its fade.
    const int entries[][2] = {{0, 0}, {1, 0}, {63, 31}, {64, 31}, {127, 62}, {128, 63}, {191, 32}, {255, 1}};
    for (const auto& e : entries)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(f.dac[static_cast<size_t>(3 * e[0] + c)], e[1]) << e[0];
}

TEST(PlasmaFrames, APageShowsTheWavesRowByRow) {
    for (int frame : {1, 30, 100, 600}) {  // 601 is drawn but the end scene leaves before it shows
        const VideoFrame& f = frame_of(Scene::plasma, static_cast<uint64_t>(frame));
        ASSERT_EQ(f.kind, VideoFrame::Kind::unchained);
        ASSERT_EQ(f.display_start, frame % 2 ? 16000 : 0);
        uint8_t phase_a = static_cast<uint8_t>(50 - frame);
        uint8_t phase_b = static_cast<uint8_t>(90 + 2 * frame);
        int rows_drawn = std::min(frame, 57);
        for (int y = 0; y < 57; ++y)
            for (int x = 0; x < 80; ++x) {
                uint8_t expected = 0;
                if (y < rows_drawn) {
                    uint8_t p = wave_sine[static_cast<uint8_t>(y + phase_a)];
                    uint8_t q = wave_sine[phase_b];
                    expected = static_cast<uint8_t>(wave_sine[static_cast<uint8_t>(x + p)] +
                                                    wave_cosine[static_cast<uint8_t>(y + q)]);
                }
                ASSERT_EQ(f.pixels[static_cast<size_t>(320 * 7 * y + 4 * x)], expected)
                    << "frame " << frame << " cell " << x << "," << y;
            }
    }
}

}  // namespace
