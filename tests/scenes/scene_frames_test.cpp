// Frames inside the scenes, against what the scenes compute.
#include <gtest/gtest.h>

#include <algorithm>

#include "intro/data/interference_tables.h"
#include "intro/data/logo_shape.h"
#include "intro/data/plasma_tables.h"
#include "intro/data/star_shape.h"
#include "intro/data/typed_text.h"
#include "intro/gfx/wireframe.h"
#include "intro_run.h"
#include "platform/dos_services.h"
#include "platform/far_memory.h"
#include "platform/host/virtual_pc.h"

namespace {

// ticks_in counts from the retraces shown before the scene began, so 0 is the first frame
// displayed after its start. An index past the end of the run throws instead of reading stray
// memory.
const VideoFrame& frame_of(Scene s, uint64_t ticks_in) {
    return intro_run().frames.at(intro_run()[s].first_frame + ticks_in);
}

// Colours 253 and up count as text. Cell 41 starts at column 17, row 40; a cell in the last column
// starts at 305 and would reach 320, so x is also held inside the screen.
bool cell_has_text(const VideoFrame& f, int j) {
    int left = 1 + 16 * (j % 20), top = 20 * (j / 20);
    for (int y = top; y < top + 19; ++y)
        for (int x = left; x < left + 16 && x < 320; ++x)
            if (f.pixels[static_cast<size_t>(320 * y + x)] >= 253) return true;
    return false;
}

// The state right after the wireframe scene's frame n: shown as frame n + 1
// begins, while that frame waits for its tick.
const FrameMoment& after_wireframe_frame(int n) {
    return intro_run().moments.at(intro_run()[Scene::wireframe].first_frame + static_cast<uint64_t>(n) + 1);
}

TEST(WireframeFrames, TheObjectEntersFrom360RestsAt259AndLeavesOneColumnAFrame) {
    EXPECT_EQ(intro_run().moments.at(intro_run()[Scene::wireframe].first_frame).state.centre_x, 360);
    for (int n = 0; n <= 1120; ++n) {
        // Frame 0 gives 359, frame 100 reaches 259 and the object rests there through frame 999.
        // Frame 1000 gives 260 and frame 1120 gives 380.
        int expected = n >= 1000 ? 260 + (n - 1000) : std::max(359 - n, 259);
        ASSERT_EQ(after_wireframe_frame(n).state.centre_x, expected) << "frame " << n;
    }
}

TEST(WireframeFrames, TheMorphReachesItsShapesOnTheirFrames) {
    struct Case {
        int frame;
        const ModelSegment* shape;
        const char* name;
    };
    // Each shape is reached in that frame and not one frame earlier.
    for (Case c :
         {Case{379, logo_shape, "logo"}, Case{680, star_shape, "star"}, Case{980, logo_shape, "logo again"}}) {
        EXPECT_TRUE(same_shape(after_wireframe_frame(c.frame).model, c.shape)) << c.name;
        EXPECT_FALSE(same_shape(after_wireframe_frame(c.frame - 1).model, c.shape)) << c.name;
    }
    // The star until the first morph, and again from 680 until the second.
    for (int n : {0, 150, 299, 800, 900}) EXPECT_TRUE(same_shape(after_wireframe_frame(n).model, star_shape)) << n;
    for (int n : {300, 600, 901, 1120}) EXPECT_FALSE(same_shape(after_wireframe_frame(n).model, star_shape)) << n;
}

// Inside the open box a shown frame holds the object drawn in it and
// nothing of the one before: the erase removed it.
TEST(WireframeFrames, EachFrameShowsOnlyItsOwnObjectInTheBox) {
    const IntroRun& run = intro_run();
    // draw_model works from the global intro, which the loop overwrites with recorded states, so
    // the old value is put back at the end for the tests that follow.
    const IntroState saved = intro;
    VirtualPc pc;
    uint16_t segment = 0;
    // 0x1000 paragraphs are 64 KB, room for a full 320x200 frame of 64000 bytes.
    ASSERT_EQ(dos_allocate(0x1000, &segment), 0);
    const Frame drawn{segment};
    for (int n = 0; n < 1000; ++n) {
        const FrameMoment& m = after_wireframe_frame(n);
        const VideoFrame& shown = run.frames.at(run[Scene::wireframe].first_frame + static_cast<uint64_t>(n) + 1);
        // The reference frame is reused, so it is emptied first; otherwise the objects of earlier
        // frames would pile up in it.
        far_fill(segment, 0, 0, frame_bytes);
        intro = m.state;
        intro.line_colour = 1;
        // The recorded previous vertices are used here, not the model, because they match the
        // picture on the screen at that moment.
        draw_model(m.previous.data(), drawn);  // the object of frame n
        int wrong = 0;
        // Rows 85 to 192 and columns 200 to 319 are the inside of the box; its border lies on rows
        // 84 and 193 and column 199.
        for (int y = 85; y <= 192; ++y)
            for (int x = 200; x < 320; ++x) {
                uint16_t at = static_cast<uint16_t>(320 * y + x);
                if (shown.pixels[at] != drawn.get(at) && ++wrong <= 3)
                    ADD_FAILURE() << "frame " << n << " pixel " << x << "," << y;
            }
        // One bad frame is enough: stopping here, with at most three pixels reported, keeps a
        // failure from flooding the log.
        if (wrong) break;
    }
    intro = saved;
}

TEST(WireframeFrames, CharacterJAppearsInItsCellAfterFrame4JPlus3) {
    for (int j : {0, 1, 19, 20, 41, 199}) {
        // A space leaves no text pixels, so its cell could never pass the second check.
        if (typed_text.at[j] == ' ') continue;
        // Character 41 must be missing 167 ticks into the scene and present at 168.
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
            // The inverse of the cell layout: column 17, row 40 gives 2 * 20 + 16 / 16 = 41. At x
            // = 0 the division truncates to 0, so the index stays in range until the next check
            // rejects that column.
            int j = (y / 20) * 20 + (x - 1) / 16;
            ASSERT_GE(x, 1);
            EXPECT_NE(typed_text.at[j], ' ') << x << "," << y;
            // The last row and the last column of a cell stay free, which keeps neighbouring
            // characters apart.
            EXPECT_LT(y % 20, 19);
            EXPECT_LT((x - 1) % 16, 15);
        }
}

TEST(InterferenceFrames, AStepShowsItsRingsInTheWindow) {
    const int t = 100;
    const VideoFrame& f = frame_of(Scene::interference, t);
    // The formula's coordinates start at 1, so x = 1, y = 1 is screen column 35, row 50. Values
    // wrap modulo 256: there 10000 - 100 + 1 + 1 = 9902 is stored as 174.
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

// Steps 350 to 380 are shown after 1 to 31 fades, each taking 8 from every
// picture-form byte above 8, counted from the full ramp step 349 shows.
TEST(InterferenceFrames, EachClosingStepShowsTheRampFadedOnceMore) {
    const VideoFrame& full = frame_of(Scene::interference, 349);
    for (int t : {350, 351, 352, 366, 379, 380}) {
        const VideoFrame& f = frame_of(Scene::interference, static_cast<uint64_t>(t));
        for (size_t i = 0; i < 768; ++i) {
            // The DAC holds the byte divided by 4, so this goes back to byte scale. An entry of 63
            // becomes 252; step 352 has had three fades, which leaves 228, or 57 in the DAC. After
            // 31 fades it is down to 4, or 1.
            int v = 4 * full.dac[i];
            for (int fade = 0; fade < t - 349; ++fade)
                if (v > 8) v -= 8;
            ASSERT_EQ(f.dac[i], v / 4) << "step " << t << ", byte " << i;
        }
    }
}

TEST(PlasmaFrames, APageShowsTheWavesRowByRow) {
    for (int frame : {1, 30, 100, 600}) {  // 601 is drawn but the end scene leaves before it shows
        const VideoFrame& f = frame_of(Scene::plasma, static_cast<uint64_t>(frame));
        ASSERT_EQ(f.kind, VideoFrame::Kind::unchained);
        // The scene alternates between two pages: odd frames show the one at 16000, even frames
        // the one at 0.
        ASSERT_EQ(f.display_start, frame % 2 ? 16000 : 0);
        // Both phases wrap as bytes: frame 100 gives 50 - 100 = -50, stored as 206, and 90 + 200 =
        // 290, stored as 34.
        uint8_t phase_a = static_cast<uint8_t>(50 - frame);
        uint8_t phase_b = static_cast<uint8_t>(90 + 2 * frame);
        // One more row appears with each frame until all 57 are there, so at frame 30 rows 30 to
        // 56 must still be 0.
        int rows_drawn = std::min(frame, 57);
        for (int y = 0; y < 57; ++y)
            for (int x = 0; x < 80; ++x) {
                uint8_t expected = 0;
                if (y < rows_drawn) {
                    // The casts keep each table index within 0 to 255, so the waves repeat instead
                    // of running off the table.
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
