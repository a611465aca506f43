// The window's own scaling: a frame in its 4:3 area, nearest pixels, black
// bars, and on a frame like the last one only the rows that changed; and
// what lies over the picture laid on it.
#include <gtest/gtest.h>

#include <vector>

#include "app/window/frame_scaler.h"

namespace {

// Checks picture_area and scale_frame on made-up frames drawn into a plain memory target. A target
// starts filled with this sentinel, and scale_frame sends the frame's bytes through a 256-entry
// colour table and returns the span of rows it drew. The tests of an unchanged frame and of one
// changed line draw once, refill the target with the sentinel and draw again with a previous
// frame, so a pixel that lost the sentinel was written by the second call.
constexpr uint32_t sentinel = 0xDEADBEEF;

VideoFrame numbered_frame(uint16_t width, uint16_t height) {
    VideoFrame f;
    f.width = width;
    f.height = height;
    f.pixels.resize(size_t{width} * height);
    // Neighbours in a line differ by 7 and, at width 320, pixels one line apart by 205 (320 * 7 +
    // 13, modulo 256), so a picture read one column or line off gives wrong colours.
    for (size_t i = 0; i < f.pixels.size(); ++i)
        f.pixels[i] = static_cast<uint8_t>((i * 7 + i / width * 13) & 0xFF);
    return f;
}

// Colour i is i + 1, so black (0) is never a picture colour.
struct Colours {
    uint32_t c[256];
    Colours() {
        for (int i = 0; i < 256; ++i) c[i] = static_cast<uint32_t>(i + 1);
    }
};

struct Target {
    int width, height, pitch;
    std::vector<uint32_t> pixels;
    // A row is pitch pixels long, not width: three spare ones follow by default. pitch is declared
    // before pixels and so is set by the time it sizes the vector.
    Target(int w, int h, int pitch_extra = 3)
        : width(w), height(h), pitch(w + pitch_extra), pixels(size_t(pitch) * h, sentinel) {}
    PixelTarget view() { return {pixels.data(), width, height, pitch}; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * pitch + x]; }
};

struct AreaCase {
    int width, height;
    PictureArea area;
};

class PictureAreaCase : public ::testing::TestWithParam<AreaCase> {};

TEST_P(PictureAreaCase, IsTheLargest43AreaInTheMiddle) {
    PictureArea a = picture_area(GetParam().width, GetParam().height);
    PictureArea e = GetParam().area;
    EXPECT_EQ(a.x, e.x);
    EXPECT_EQ(a.y, e.y);
    EXPECT_EQ(a.width, e.width);
    EXPECT_EQ(a.height, e.height);
}

// For 1920x1080 the height decides: 1080 * 4 / 3 = 1440 wide, leaving (1920 - 1440) / 2 = 240 on
// each side.
INSTANTIATE_TEST_SUITE_P(Windows, PictureAreaCase,
                         ::testing::Values(AreaCase{960, 720, {0, 0, 960, 720}},
                                           AreaCase{1920, 1080, {240, 0, 1440, 1080}},  // pillarbox
                                           AreaCase{800, 1000, {0, 200, 800, 600}},     // letterbox
                                           AreaCase{1024, 768, {0, 0, 1024, 768}}));

TEST(ScaleFrame, FillsThePictureAreaWithTheNearestPixelsAndBlackAround) {
    VideoFrame f = numbered_frame(320, 200);
    Colours colours;
    Target t(1280, 720);  // the picture 960x720 from x 160
    RowSpan rows = scale_frame(f, colours.c, nullptr, t.view());
    EXPECT_EQ(rows.first, 0);
    EXPECT_EQ(rows.end, 720);
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) {
            uint32_t want = 0;
            if (x >= 160 && x < 1120) want = f.pixels[size_t(y * 200 / 720) * 320 + (x - 160) * 320 / 960] + 1u;
            ASSERT_EQ(t.at(x, y), want) << x << "," << y;
        }
        ASSERT_EQ(t.pixels[size_t(y) * t.pitch + 1280], sentinel) << "past the row's end, row " << y;
    }
}

TEST(ScaleFrame, DrawsNothingForTheSameFrameAgain) {
    VideoFrame f = numbered_frame(320, 200);
    Colours colours;
    Target t(960, 720);
    scale_frame(f, colours.c, nullptr, t.view());
    std::fill(t.pixels.begin(), t.pixels.end(), sentinel);
    EXPECT_TRUE(scale_frame(f, colours.c, &f, t.view()).empty());
    for (uint32_t p : t.pixels) ASSERT_EQ(p, sentinel);
}

TEST(ScaleFrame, DrawsOnlyTheRowsOfAChangedLine) {
    VideoFrame before = numbered_frame(320, 200);
    VideoFrame after = before;
    // Flipping every bit is sure to change the value, here from 55 to 200.
    after.pixels[100 * 320 + 5] ^= 0xFF;  // line 100: target rows 360..363
    Colours colours;
    Target t(960, 720);
    scale_frame(before, colours.c, nullptr, t.view());
    std::fill(t.pixels.begin(), t.pixels.end(), sentinel);
    RowSpan rows = scale_frame(after, colours.c, &before, t.view());
    EXPECT_EQ(rows.first, 360);
    EXPECT_EQ(rows.end, 364);
    for (int y = 0; y < 720; ++y) {
        bool changed = y >= 360 && y < 364;
        // Column 5 covers x 15 to 17 at three target pixels each, so x 16 is its middle.
        EXPECT_EQ(t.at(16, y) != sentinel, changed) << y;
        if (changed) {
            EXPECT_EQ(t.at(16, y), after.pixels[100 * 320 + 5] + 1u);
        }
    }
}

TEST(ScaleFrame, RedrawsEverythingWhenThePaletteOrSizeChanges) {
    VideoFrame before = numbered_frame(320, 200);
    Colours colours;
    VideoFrame new_palette = before;
    // The pixels and the colour table stay the same; a difference in the frame's own dac must be
    // enough for a full redraw.
    new_palette.dac[3] = 63;
    VideoFrame new_size = numbered_frame(640, 400);
    for (const VideoFrame* after : {&new_palette, &new_size}) {
        Target t(960, 720);
        RowSpan rows = scale_frame(*after, colours.c, &before, t.view());
        EXPECT_EQ(rows.first, 0);
        EXPECT_EQ(rows.end, 720);
        for (int y = 0; y < 720; ++y) ASSERT_NE(t.at(959, y), sentinel) << y;
    }
}

// What lies over the picture: stretched to the picture area as a frame is,
// each pixel mixed by its alpha (out = (over * a + under * (255 - a)) / 255,
// rounded), those of alpha 0 and the bars left as they were.
uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }
uint32_t mixed(uint32_t over, uint32_t under, uint32_t alpha) {
    return (over * alpha + under * (255 - alpha) + 127) / 255;
}

TEST(LayOver, MixesEachNearestPixelByItsAlphaAndLeavesTheRest) {
    std::vector<uint32_t> overlay(4 * 2, rgba(9, 9, 9, 0));
    overlay[0] = rgba(255, 0, 0, 255);          // opaque red, top left
    overlay[1 * 4 + 3] = rgba(0, 255, 0, 128);  // half green, bottom right
    constexpr uint32_t under = 0xAB102030;      // red 10h, green 20h, blue 30h; the top byte not a colour's
    Target t(1280, 720);                        // the picture 960x720 from x 160: 240x360 a pixel
    std::fill(t.pixels.begin(), t.pixels.end(), under);
    RowSpan rows = lay_over({overlay.data(), 4, 2}, {}, t.view());
    EXPECT_EQ(rows.first, 0);
    EXPECT_EQ(rows.end, 720);
    const uint32_t half_green = 0xAB000000 | mixed(0, 0x10, 128) << 16 | mixed(255, 0x20, 128) << 8 |
                                mixed(0, 0x30, 128);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            uint32_t want = under;
            if (x >= 160 && x < 400 && y < 360) want = 0xABFF0000;
            if (x >= 880 && x < 1120 && y >= 360) want = half_green;
            ASSERT_EQ(t.at(x, y), want) << x << "," << y;
        }
}

TEST(LayOver, PutsEachColourWhereTheTargetHoldsItAndCountsOnlyTheRowsItChanged) {
    std::vector<uint32_t> overlay(3 * 3, 0);
    overlay[1 * 3 + 1] = rgba(0xFF, 0x80, 0x01, 100);  // the middle pixel alone
    constexpr uint32_t under = 0x302010;               // red 10h lowest, green 20h, blue 30h
    Target t(1000, 750);                               // the picture fills it: 333.3 x 250 a pixel
    std::fill(t.pixels.begin(), t.pixels.end(), under);
    RowSpan rows = lay_over({overlay.data(), 3, 3}, {0, 8, 16}, t.view());
    EXPECT_EQ(rows.first, 250);
    EXPECT_EQ(rows.end, 500);
    const uint32_t over = mixed(0xFF, 0x10, 100) | mixed(0x80, 0x20, 100) << 8 | mixed(0x01, 0x30, 100) << 16;
    for (int y = 0; y < 750; ++y)
        for (int x = 0; x < 1000; ++x) {
            bool inside = x * 3 / 1000 == 1 && y * 3 / 750 == 1;
            ASSERT_EQ(t.at(x, y), inside ? over : under) << x << "," << y;
        }
}

}  // namespace
