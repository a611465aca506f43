// The title scene frame by frame: the fade-in's levels, the wipe's columns,
// colour 15's fade and the opening box, every shown picture and palette
// worked out from the scene's rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "intro/data/title_picture.h"
#include "intro_run.h"
#include "rule_drawing.h"
#include "tests/support/pictures/stored_picture_decoder.h"

namespace {

using Dac = std::array<uint8_t, 768>;

// The level of a frame of the fade-in: every component at min(target, L),
// or, where the frame caught a step half written, the first components at
// L and the rest at L - 1. -1 when the palette is no such level.
int fade_level(const Dac& shown, const Dac& target) {
    const int level = *std::max_element(shown.begin(), shown.end());
    size_t i = 0;
    while (i < shown.size() && shown[i] == std::min<int>(target[i], level)) ++i;
    for (; i < shown.size(); ++i)
        if (shown[i] != std::min<int>(target[i], level - 1)) return -1;
    return level;
}

// The title with k wipe steps drawn: two columns a step from the left over
// the upper half, from the right over the lower half.
Picture wiped(const std::vector<uint8_t>& title, int k) {
    Picture p;
    p.pixels = title;
    for (int d = 0; d < 2 * k; d += 2)
        for (int y = 0; y < 200; ++y) {
            const int x = y < 100 ? d : 318 - d;
            p.at(x, y) = p.at(x + 1, y) = 15;
        }
    return p;
}

// All colour 15 but a box of b columns at the right edge: its left border,
// top and bottom rows in colour 1 from row 84 to 193, colour 0 inside.
Picture box(int b) {
    Picture p;
    std::fill(p.pixels.begin(), p.pixels.end(), 15);
    const int border = 319 - b;
    for (int y = 84; y <= 193; ++y)
        for (int x = border; x <= 319; ++x) p.at(x, y) = x == border || y == 84 || y == 193 ? 1 : 0;
    return p;
}

TEST(TitleMotion, EveryFrameShowsTheFadeWipeDarkeningAndBoxAsTheRulesSay) {
    const IntroRun& run = intro_run();
    const SceneResult& scene = run[Scene::title];
    const DecodedPicture title = decode_stored_picture(title_picture, title_picture_size);
    ASSERT_EQ(title.error, "");
    const Dac palette = title_dac();
    auto frame = [&](uint64_t i) -> const VideoFrame& { return run.frames.at(i); };

    // The fade-in and the hold, up to the tick the wipe's first step waits
    // for: their length is the pauses', so the first changed picture finds it.
    uint64_t wipe_tick = scene.first_frame;
    while (frame(wipe_tick + 1).pixels == title.pixels) ++wipe_tick;
    int last_level = 0;
    for (uint64_t i = scene.first_frame; i <= wipe_tick; ++i) {
        const int level = fade_level(frame(i).dac, palette);
        ASSERT_GE(level, last_level) << "frame " << i << ": no level of the fade, or a lower one";
        if (level > 0) {
            ASSERT_EQ(frame(i).pixels, title.pixels) << "frame " << i;
        }
        last_level = level;
    }
    ASSERT_EQ(frame(wipe_tick).dac, palette) << "the fade has ended before the wipe";

    // The wipe, one step a tick, then the hold on white.
    const uint64_t darkening_tick = scene.last_frame - 63 - 120;
    for (uint64_t i = wipe_tick + 1; i < darkening_tick; ++i) {
        const int steps = static_cast<int>(std::min<uint64_t>(i - wipe_tick, 160));
        ASSERT_EQ(picture_differences(wiped(title.pixels, steps).pixels, frame(i).pixels), "")
            << "wipe step " << steps;
        ASSERT_EQ(frame(i).dac, palette) << "frame " << i;
    }
    ASSERT_GE(darkening_tick, wipe_tick + 160);

    // Colour 15 from white to the ground, one unit a tick, 63 ticks; then the
    // box, one column a tick.
    const Picture white = wiped(title.pixels, 160);
    for (int s = 1; s <= 63 + 120; ++s) {
        const uint64_t i = darkening_tick + static_cast<uint64_t>(s - 1);
        const int darkened = std::min(s, 63);
        const int rgb[3] = {std::max(63 - darkened, 20), std::max(63 - darkened, 20), std::max(63 - darkened, 36)};
        Dac dac = palette;
        std::copy(rgb, rgb + 3, dac.begin() + 3 * 15);
        ASSERT_EQ(dac_differences(dac, frame(i).dac), "") << "tick " << s;
        const IntroState& state = run.moments.at(i).state;
        if (s <= 63) {
            ASSERT_EQ(picture_differences(white.pixels, frame(i).pixels), "") << "darkening step " << s;
            ASSERT_EQ(state.colour_red, rgb[0]) << "darkening step " << s;
            ASSERT_EQ(state.colour_green, rgb[1]) << "darkening step " << s;
            ASSERT_EQ(state.colour_blue, rgb[2]) << "darkening step " << s;
        } else {
            const int w = s - 64;
            ASSERT_EQ(picture_differences(box(w + 1).pixels, frame(i).pixels), "") << "box step " << w;
            ASSERT_EQ(state.box_width, w) << "box step " << w;
        }
    }
}

}  // namespace
