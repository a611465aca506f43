// The plasma scene frame by frame: the phases, the page drawn and shown, the
// rows rolling down and the counter, and every page's cells worked out from
// the scene's rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "intro_run.h"
#include "rule_drawing.h"

namespace {

// Frame f's phases, both modulo 256: 50 down 1 a frame, 90 up 2 a frame.
uint8_t phase_a(int f) { return static_cast<uint8_t>(50 - f); }
uint8_t phase_b(int f) { return static_cast<uint8_t>(90 + 2 * f); }

// Frame f's cell in column x of row y.
uint8_t cell(int f, int x, int y) {
    const uint8_t p = rule_wave_sine(static_cast<uint8_t>(y + phase_a(f)));
    const uint8_t q = rule_wave_sine(phase_b(f));
    return static_cast<uint8_t>(rule_wave_sine(static_cast<uint8_t>(x + p)) +
                                rule_wave_cosine(static_cast<uint8_t>(y + q)));
}

// Rows drawn by frame f: one more a frame from one, up to all 57.
int rows_drawn(int f) { return std::min(f, 57); }

// The page of frame f as the screen shows it: 400 lines of 320 pixels,
// cells 4 pixels wide and 7 lines tall, rows not yet drawn black.
std::vector<uint8_t> page(int f) {
    std::vector<uint8_t> p(320 * 400, 0);
    for (int y = 0; y < rows_drawn(f); ++y)
        for (int x = 0; x < 80; ++x) {
            const uint8_t value = cell(f, x, y);
            for (int line = 7 * y; line < 7 * y + 7; ++line) std::fill_n(p.begin() + 320 * line + 4 * x, 4, value);
        }
    return p;
}

// A green ramp up and down over 0 to 127, an orange one over 127 to 254, 255 black.
std::array<uint8_t, 768> plasma_dac() {
    std::array<uint8_t, 768> dac{};
    for (int e = 0; e < 255; ++e) {
        const int i = e < 64 ? e : e < 128 ? 127 - e : e < 191 ? e - 127 : 254 - e;
        const int rgb[3] = {e < 128 ? i / 4 : i, e < 128 ? i : i / 2, e < 128 ? i / 2 : i / 4};
        for (int c = 0; c < 3; ++c) dac[static_cast<size_t>(3 * e + c)] = static_cast<uint8_t>(rgb[c]);
    }
    return dac;
}

TEST(PlasmaMotion, EveryFrameShowsItsPageOfWavesAsTheRulesSay) {
    const uint8_t sine_start[] = {126, 129, 132, 135, 139}, cosine_start[] = {254, 254, 254, 254, 253};
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(rule_wave_sine(i), sine_start[i]);
        ASSERT_EQ(rule_wave_cosine(i), cosine_start[i]);
    }
    ASSERT_EQ(rule_wave_sine(255), 126);
    ASSERT_EQ(phase_a(1), 49);
    ASSERT_EQ(phase_b(1), 92);
    ASSERT_EQ(phase_a(51), 255);  // from 0 to 255
    ASSERT_EQ(phase_b(82), 254);
    ASSERT_EQ(phase_b(83), 0);

    const IntroRun& run = intro_run();
    const SceneResult& scene = run[Scene::plasma];
    ASSERT_EQ(scene.ticks(), 601u);
    const std::array<uint8_t, 768> palette = plasma_dac();
    // Tick f shows the page frame f drew (tick 0 the cleared page 0), and
    // the state as frame f + 1 waits for its tick.
    for (int f = 0; f <= 600; ++f) {
        const size_t i = static_cast<size_t>(scene.first_frame) + static_cast<size_t>(f);
        const VideoFrame& shown = run.frames.at(i);
        const IntroState& s = run.moments.at(i).state;
        const uint16_t page_start = f % 2 ? 16000 : 0;
        ASSERT_EQ(s.scene_counter, f);
        ASSERT_EQ(s.plasma_phase_a, phase_a(f)) << "frame " << f;
        ASSERT_EQ(s.plasma_phase_b, phase_b(f)) << "frame " << f;
        ASSERT_EQ(s.plasma_page, page_start) << "frame " << f;
        ASSERT_EQ(s.display_start, page_start) << "frame " << f;
        ASSERT_EQ(s.plasma_last_row, std::min(f, 56)) << "frame " << f;
        ASSERT_EQ(shown.kind, VideoFrame::Kind::unchained) << "frame " << f;
        ASSERT_EQ(shown.display_start, page_start) << "frame " << f;
        ASSERT_EQ(dac_differences(palette, shown.dac), "") << "frame " << f;
        ASSERT_EQ(picture_differences(page(f), shown.pixels), "") << "frame " << f;
    }
    // Frame 601 is drawn, into the page at 16000, but never shown.
    EXPECT_EQ(scene.state.scene_counter, 601);
    EXPECT_EQ(scene.state.plasma_phase_a, phase_a(601));
    EXPECT_EQ(scene.state.plasma_phase_b, phase_b(601));
    EXPECT_EQ(scene.state.plasma_page, 16000);
    for (int y = 0; y < 57; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(scene.screen[static_cast<size_t>(16000 + 80 * y + x)], cell(601, x, y)) << x << "," << y;
}

}  // namespace
