// The preview: a module played through the launcher on the virtual PC, its
// loop and restart found from the player's rows, and muted channels silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "module.h"
#include "preview.h"
#include "song_text.h"

using namespace modc_test;

namespace {

// Two positions of one pattern each, the second going on at position 1: at
// speed 6 and 50 ticks a second a row lasts 0.12 s, a pattern 7.68 s.
modc::Module two_positions() {
    std::string text = "title \"preview\"\nlayout M.K.\norder 0 1\nrestart 1\n";
    text += tone_sample;
    text += pattern_text(0, 4, {"C-2 01 ... | --- .. ... | E-2 01 ... | --- .. ..."});
    text += pattern_text(1, 4, {"--- .. ... | G-2 01 ... | --- .. ... | --- .. ..."});
    const modc::CompileResult r = modc::compile_song(text, "preview.song");
    for (const auto& e : r.errors) ADD_FAILURE() << e.text();
    return r.module;
}

int loudest(const modc::PreviewResult& p) {
    int most = 0;
    for (int16_t s : p.stereo) most = std::max(most, std::abs(static_cast<int>(s)));
    return most;
}

TEST(Preview, FindsTheFirstRowTheRestartAndTheLoopByThePlayersRows) {
    modc::PreviewOptions options;
    options.tail_seconds = 1;
    const modc::PreviewResult p = modc::render_preview(two_positions(), options);
    // Within half a tick: the timer's rate is not quite 1000 a second.
    constexpr double tick = 0.02, pattern = 64 * 6 * tick, within = tick / 2;
    EXPECT_NEAR(p.first_row_seconds, tick, within);  // the first tick is a row's
    EXPECT_NEAR(p.restart_seconds, p.first_row_seconds + 2 * pattern, within);
    ASSERT_TRUE(p.looped);
    // After the restart's first row the song stands where it stood after
    // position 1's first row.
    EXPECT_NEAR(p.loop_target_seconds, p.first_row_seconds + pattern, within);
    EXPECT_NEAR(p.loop_at_seconds, p.restart_seconds, within);
    EXPECT_EQ(p.rate, 30870);
    EXPECT_NEAR(p.stereo.size() / 2.0 / p.rate, p.loop_at_seconds + options.tail_seconds, 0.01);
    EXPECT_GT(loudest(p), 1000);
}

TEST(Preview, MutedChannelsAreSilentAndTheSongKeepsItsLength) {
    modc::PreviewOptions options;
    options.seconds = 9;
    const modc::PreviewResult all = modc::render_preview(two_positions(), options);
    options.mute_mask = 0b0111;  // every channel with a note
    const modc::PreviewResult muted = modc::render_preview(two_positions(), options);
    options.mute_mask = 0b0101;  // position 1's note still plays
    const modc::PreviewResult some = modc::render_preview(two_positions(), options);
    EXPECT_GT(loudest(all), 1000);
    EXPECT_EQ(loudest(muted), 0);
    EXPECT_GT(loudest(some), 1000);
    EXPECT_EQ(muted.stereo.size(), all.stereo.size());
    EXPECT_NEAR(muted.restart_seconds, all.restart_seconds, 1e-9);
}

}  // namespace
