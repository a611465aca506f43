// The end scene frame by frame: a blank text screen, then the end picture,
// whole and at its full colours from its first frame to its last, held for
// five times as long, worked out from the scene's rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "intro/data/end_picture.h"
#include "intro_run.h"
#include "rule_drawing.h"
#include "tests/support/pictures/stored_picture_decoder.h"

namespace {

TEST(EndMotion, TextThenTheWholePictureAtOnceWithNoFade) {
    const DecodedPicture picture = decode_stored_picture(end_picture, end_picture_size);
    ASSERT_EQ(picture.error, "");
    std::array<uint8_t, 768> palette{};
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(picture.palette[i] >> 2);
    const uint8_t ground[3] = {63, 63, 63};
    ASSERT_TRUE(std::equal(ground, ground + 3, palette.begin())) << "entry 0 is the white ground";

    const IntroRun& run = intro_run();
    const uint64_t first = run[Scene::plasma].last_frame;
    uint64_t i = first;
    for (; i < run.frames.size() && run.frames[i].kind == VideoFrame::Kind::text; ++i)
        ASSERT_TRUE(std::all_of(run.frames[i].pixels.begin(), run.frames[i].pixels.end(),
                                [](uint8_t p) { return p == 0; }))
            << "frame " << i - first << ": the text screen is blank";
    const uint64_t text_frames = i - first;
    for (; i < run.frames.size(); ++i) {
        const VideoFrame& f = run.frames[i];
        ASSERT_EQ(f.kind, VideoFrame::Kind::chained) << "frame " << i - first;
        ASSERT_EQ(dac_differences(palette, f.dac), "") << "frame " << i - first;
        ASSERT_EQ(picture_differences(picture.pixels, f.pixels), "") << "frame " << i - first;
    }
    const uint64_t picture_frames = i - first - text_frames;
    // Two pauses in text mode, ten on the picture: each count is the pauses'
    // length give or take a frame.
    EXPECT_GT(text_frames, 0u);
    EXPECT_LE(std::max(picture_frames, 5 * text_frames) - std::min(picture_frames, 5 * text_frames), 6u)
        << text_frames << " frames of text, " << picture_frames << " of the picture";
}

}  // namespace
