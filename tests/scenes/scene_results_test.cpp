// What each scene leaves for the next, and how many ticks it takes.
#include <gtest/gtest.h>

#include <set>

#include <algorithm>

#include "intro/data/font_glyphs.h"
#include "intro/data/interference_tables.h"
#include "intro/data/typed_text.h"
#include "intro/gfx/glyph.h"
#include "intro/data/title_picture.h"
#include "intro_run.h"

namespace {

// The palette is the last 768 bytes of the picture data, 256 entries of three bytes. They are in
// 8-bit form, so comparing them with DAC values needs a shift right by 2.
const uint8_t* title_palette() { return title_picture + title_picture_size - 768; }

void expect_colour(const uint8_t* entry, int r, int g, int b, const char* what) {
    EXPECT_EQ(entry[0], r) << what;
    EXPECT_EQ(entry[1], g) << what;
    EXPECT_EQ(entry[2], b) << what;
}

// exit_status starts at -1, so 0 shows that the run was made and returned.
TEST(IntroRun, EndsNormally) { EXPECT_EQ(intro_run().exit_status, 0); }

TEST(SceneTicks, EachAnimatedSceneTakesItsNumberOfTicks) {
    struct Case {
        Scene scene;
        uint64_t ticks;
    };
    const Case cases[] = {
        {Scene::wireframe, 1122}, {Scene::flying_shapes, 273}, {Scene::interference, 381}, {Scene::plasma, 601}};
    for (const Case& c : cases) EXPECT_EQ(intro_run()[c.scene].ticks(), c.ticks) << static_cast<int>(c.scene);
}

TEST(TitleScene, LeavesTheOpenBoxOnAWhiteScreen) {
    const SceneResult& r = intro_run()[Scene::title];
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // The box reaches the right edge of the screen and has no border there: only its top,
            // bottom and left sides are drawn in colour 1.
            bool in_box = y >= 84 && y <= 193 && x >= 199;
            bool border = in_box && (y == 84 || y == 193 || x == 199);
            uint8_t expected = !in_box ? 15 : border ? 1 : 0;
            // Only the first four wrong pixels are named; the total is checked after the loop.
            if (r.pixel(x, y) != expected && ++wrong < 5) ADD_FAILURE() << "pixel " << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(r.state.box_width, 120);
}

TEST(TitleScene, LeavesTheTitlePaletteWithTheGroundInEntry15) {
    const SceneResult& r = intro_run()[Scene::title];
    for (int i = 0; i < 768; ++i) {
        EXPECT_EQ(r.palette.bytes[i], title_palette()[i] >> 2) << i;
        if (i / 3 != 15) {
            EXPECT_EQ(r.dac[static_cast<size_t>(i)], title_palette()[i] >> 2) << i;
        }
    }
    expect_colour(r.dac_entry(15), 20, 20, 36, "ground");
}

// The ground with the 200 characters of the text on it, each glyph at
// column 1 + 16 (j mod 20), row 20 (j div 20), its colour 15 transparent.
std::vector<uint8_t> typed_screen() {
    // Every pixel starts as ground, so transparent glyph pixels can simply be left out. Character
    // 41, for example, is drawn from column 17, row 40.
    std::vector<uint8_t> screen(64000, 15);
    for (int j = 0; j < typed_text_length; ++j) {
        const uint8_t* glyph = font_glyphs + glyph_number(typed_text.at[j]) * font_glyph_bytes;
        int left = 1 + 16 * (j % 20), top = 20 * (j / 20);
        for (int row = 0; row < glyph_rows; ++row)
            for (int col = 0; col < glyph_columns; ++col) {
                uint8_t p = glyph[row * glyph_columns + col];
                if (p != glyph_transparent) screen[static_cast<size_t>(320 * (top + row) + left + col)] = p;
            }
    }
    return screen;
}

TEST(WireframeScene, LeavesOneFlatColourWithTheTextStillInMemory) {
    const SceneResult& r = intro_run()[Scene::wireframe];
    const std::vector<uint8_t> expected = typed_screen();
    int text = 0, expected_text = 0;
    for (int a = 0; a < 64000; ++a) {
        uint8_t p = r.screen[static_cast<size_t>(a)];
        // Each pixel must be either text or ground. The separate count shows how much text is
        // missing or extra when the exact comparison fails.
        if (p >= 253) ++text;
        else EXPECT_EQ(p, 15) << a;
        expected_text += expected[static_cast<size_t>(a)] != 15;
    }
    EXPECT_EQ(text, expected_text);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), r.screen.begin())) << "the text, pixel for pixel";
    // The ground and the text colours are now the same, so the screen looks empty although the
    // text is still in video memory.
    for (int e : {15, 252, 253, 254, 255}) expect_colour(r.dac_entry(e), 20, 20, 36, "flat");
    for (int e = 252; e < 256; ++e) expect_colour(&r.palette.bytes[3 * e], 20, 20, 36, "buffer");
    EXPECT_EQ(r.state.box_width, -2);
    // One past the last character, 199.
    EXPECT_EQ(r.state.typer_char_index, 200);
}

TEST(FlyingShapesScene, EndsOnADarkGroundAndDarkOutlines) {
    const SceneResult& r = intro_run()[Scene::flying_shapes];
    const SceneResult& before = intro_run()[Scene::wireframe];
    expect_colour(r.dac_entry(15), 0, 0, 7, "ground");
    expect_colour(r.dac_entry(255), 1, 1, 0, "outlines");
    for (int e = 0; e < 256; ++e) {
        if (e == 15 || e == 255) continue;
        for (int c = 0; c < 3; ++c) EXPECT_EQ(r.dac_entry(e)[c], before.dac_entry(e)[c]) << e;
    }
    std::set<uint8_t> colours(r.screen.begin(), r.screen.begin() + 64000);
    EXPECT_EQ(colours, (std::set<uint8_t>{15, 255}));
    EXPECT_EQ(r.state.clip_enabled, 1);
}

// The sum is computed as int and cut to its low byte: at t = 380, x = 1, y = 1 it is 144022, which
// gives 150.
uint8_t interference_value(int t, int x, int y) { return static_cast<uint8_t>(t * t - t * x + x * x + y * y); }

TEST(InterferenceScene, LeavesTheLastShownPatternOnBlackUnderAFadedRamp) {
    const SceneResult& r = intro_run()[Scene::interference];
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // The window is 250 by 100 pixels. Subtracting 34 and 49 turns its screen position
            // into the formula's coordinates, which start at 1.
            bool in_window = y >= 50 && y < 150 && x >= 35 && x < 285;
            uint8_t expected = in_window ? interference_value(380, x - 34, y - 49) : 0;
            if (r.pixel(x, y) != expected && ++wrong < 5) ADD_FAILURE() << "pixel " << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
    // Fading takes 8 from a byte only while it is above 8, so the ramp ends at 8 or less, which is
    // at most 2 in the DAC, rather than fully black.
    for (uint8_t c : r.dac) EXPECT_LE(c, 2);
    EXPECT_EQ(r.state.interference_step, 382);
}

TEST(PlasmaScene, EndsWithAllRowsShowingAndItsPaletteInTheDac) {
    const SceneResult& r = intro_run()[Scene::plasma];
    // Rows count from 0, so 56 is the last of the 57.
    EXPECT_EQ(r.state.plasma_last_row, 56);
    EXPECT_EQ(r.state.scene_counter, 601);
    // Each ramp has 64 entries, the first from entry 0 and the second from 127. At i = 63 they
    // reach 15, 63, 31 in entry 63 and 63, 31, 15 in entry 190.
    for (int i = 0; i < 64; ++i) {
        expect_colour(r.dac_entry(i), i / 4, i, i / 2, "green ramp");
        expect_colour(r.dac_entry(127 + i), i, i / 2, i / 4, "orange ramp");
    }
    // Entries 0 and 127 are the dark ends of the ramps; 254 and 255 lie outside both.
    for (int e : {0, 127, 254, 255}) expect_colour(r.dac_entry(e), 0, 0, 0, "black");
}

}  // namespace
