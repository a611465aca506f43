// The wireframe scene frame by frame: its counters, the object's angles,
// centre and shape, the typer, the closing box and the text's fade, each
// worked out from the scene's rules, and every picture it shows drawn anew
// from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "intro/data/font_glyphs.h"
#include "intro/data/logo_shape.h"
#include "intro_run.h"
#include "rule_drawing.h"
#include "tests/support/shapes/star_segments.h"

namespace {

using Shape = std::array<ModelSegment, model_segment_count>;

// The emblem is the artist's, within its bounds: flat at z = 30.
Shape logo() {
    Shape s;
    std::copy(logo_shape, logo_shape + model_segment_count, s.begin());
    return s;
}

// v after m steps of one unit towards t.
int16_t moved(int16_t v, int16_t t, int m) { return static_cast<int16_t>(v + std::clamp(t - v, -m, m)); }

Shape moved(const Shape& from, const Shape& to, int m) {
    Shape s = from;
    for (int i = 0; i < model_segment_count; ++i)
        for (auto [v, t] : {std::pair{&s[i].a, &to[i].a}, std::pair{&s[i].b, &to[i].b}}) {
            v->x = moved(v->x, t->x, m);
            v->y = moved(v->y, t->y, m);
            v->z = moved(v->z, t->z, m);
        }
    return s;
}

// What frame n (from 0) starts with, after n frames' steps.
struct Expected {
    int angle_a, angle_b, angle_c;  // 9, 9 and 4 a frame from 1, back to 0 past 1023
    int centre_x;                   // the centre frame n - 1 left
    int scene_counter, frame_count, type_countdown, box_width;
    int typed, typer_x, typer_row_offset;
    Shape model;
};

// From 1 the angle passes 1023 after `first` steps and starts again at 0,
// and from 0 after `cycle` steps.
int angle(int steps, int by, int first, int cycle) {
    return steps < first ? 1 + by * steps : by * ((steps - first) % cycle);
}

int centre_drawn(int n) { return n < 1000 ? std::max(359 - n, 259) : 260 + (n - 1000); }

Expected expected_at(int n) {
    Expected e;
    e.angle_a = e.angle_b = angle(n, 9, 114, 114);
    e.angle_c = angle(n, 4, 256, 256);
    e.centre_x = n == 0 ? 360 : centre_drawn(n - 1);
    // The morph clock: 1 a frame, set back to 299 in frame 900 before its count.
    e.scene_counter = n <= 900 ? n : n == 901 ? 300 : n - 601;
    e.frame_count = n;
    e.type_countdown = 4 - n % 4;
    e.box_width = n <= 1000 ? 120 : 120 - (n - 1000);
    const int moves = n / 4;  // the typer moves every fourth frame, also past the last character
    e.typed = std::min(moves, 200);
    e.typer_x = moves == 0 ? -15 : 1 + 16 * ((moves - 1) % 20);
    e.typer_row_offset = moves == 0 ? 0 : 6400 * ((moves - 1) / 20) % 65536;
    // Towards the emblem in frames 300 to 600, back in 601 to 899, towards it from 901.
    e.model = moved(moved(moved(star_model(), logo(), std::clamp(n - 300, 0, 301)), star_model(),
                          std::clamp(n - 601, 0, 299)),
                    logo(), std::max(n - 901, 0));
    return e;
}

// The typed text, line by line, and the font's record of a character.
const char* const text_lines[10] = {
    "VEXOR PRESENTZ:", "PILMO DRASK", "OUR INTRO 4 LUMEN 95", "SPRING PARDEY...", "",
    "IT HAS",          "NO MEANING",  "WE WANTED 2",          "SHOW SOME",        "ACTIVITY!"};

char text_at(int j) {
    const std::string line = text_lines[j / 20];
    return j % 20 < static_cast<int>(line.size()) ? line[static_cast<size_t>(j % 20)] : ' ';
}

int glyph_record(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    const std::string others = ".!:2458";
    if (c == '9') return 33;
    if (c == ' ') return 34;
    return 26 + static_cast<int>(others.find(c));
}

constexpr uint8_t ground = 15;

// The picture that frame n leaves (n = -1: the one the scene finds).
Picture wireframe_picture(int n) {
    Picture p;
    std::fill(p.pixels.begin(), p.pixels.end(), ground);
    for (int j = 0; j < 200 && 4 * j + 3 <= n; ++j) {
        const uint8_t* glyph = font_glyphs + font_glyph_bytes * glyph_record(text_at(j));
        const int at = 320 * 20 * (j / 20) + 1 + 16 * (j % 20);
        for (int r = 0; r < 19; ++r)
            for (int c = 0; c < 16; ++c)
                if (glyph[16 * r + c] != ground)
                    p.pixels[static_cast<size_t>(at + 320 * r + c)] = glyph[16 * r + c];
    }
    // The box: its left border moves right one column a frame from frame 1001.
    const int border = 199 + std::max(n - 1000, 0);
    for (int y = 84; y <= 193 && border <= 319; ++y)
        for (int x = border; x <= 319; ++x) p.at(x, y) = x == border || y == 84 || y == 193 ? 1 : 0;
    if (n >= 0 && n <= 1120) {
        const Expected e = expected_at(n);
        for (const ModelSegment& s : e.model) {
            int ends[2][2];
            for (int k = 0; k < 2; ++k) {
                const Vertex& v = k == 0 ? s.a : s.b;
                const Point3 t = rule_turn({v.x, v.y, v.z}, e.angle_a, e.angle_b, e.angle_c);
                ends[k][0] = rule_project(t.x, t.z, 850) + centre_drawn(n);
                ends[k][1] = rule_project(t.y, t.z, 850) + 141;
            }
            EXPECT_TRUE(draw_rule_line(p, ends[0][0], ends[0][1], ends[1][0], ends[1][1], 1, false)) << n;
        }
    }
    return p;
}

// The title palette with the ground in entry 15 and the text's entries 252
// to 255 moved `steps` units towards it.
std::array<uint8_t, 768> wireframe_dac(int steps) {
    std::array<uint8_t, 768> dac = title_dac();
    const uint8_t ground_rgb[3] = {20, 20, 36};
    for (int c = 0; c < 3; ++c) {
        dac[3 * 15 + c] = ground_rgb[c];
        for (int e = 252; e < 256; ++e) {
            uint8_t& v = dac[static_cast<size_t>(3 * e + c)];
            v = static_cast<uint8_t>(moved(v, ground_rgb[c], steps));
        }
    }
    return dac;
}

// The schedule's landmarks, worked out by hand: the state after k frames.
TEST(WireframeMotion, TheScheduleMeetsItsLandmarks) {
    struct Landmark {
        int k, angle_a, angle_c, centre_x, scene_counter, typed, typer_x, typer_row_offset, box_width;
    };
    const Landmark landmarks[] = {
        {0, 1, 1, 360, 0, 0, -15, 0, 120},
        {1, 10, 5, 359, 1, 0, -15, 0, 120},
        {4, 37, 17, 356, 4, 1, 1, 0, 120},
        {84, 757, 337, 276, 84, 21, 1, 6400, 120},
        {101, 910, 405, 259, 101, 25, 65, 6400, 120},
        {113, 1018, 453, 259, 113, 28, 113, 6400, 120},
        {114, 0, 457, 259, 114, 28, 113, 6400, 120},
        {227, 1017, 909, 259, 227, 56, 241, 12800, 120},
        {228, 0, 913, 259, 228, 57, 257, 12800, 120},
        {256, 252, 0, 259, 256, 64, 49, 19200, 120},
        {800, 18, 128, 259, 800, 200, 305, 57600, 120},
        {804, 54, 144, 259, 804, 200, 1, 64000, 120},
        {901, 927, 532, 259, 300, 200, 65, 4864, 120},
        {1001, 801, 932, 260, 400, 200, 145, 11264, 119},
    };
    for (const Landmark& l : landmarks) {
        const Expected e = expected_at(l.k);
        EXPECT_EQ(e.angle_a, l.angle_a) << l.k;
        EXPECT_EQ(e.angle_b, l.angle_a) << l.k;
        EXPECT_EQ(e.angle_c, l.angle_c) << l.k;
        EXPECT_EQ(e.centre_x, l.centre_x) << l.k;
        EXPECT_EQ(e.scene_counter, l.scene_counter) << l.k;
        EXPECT_EQ(e.typed, l.typed) << l.k;
        EXPECT_EQ(e.typer_x, l.typer_x) << l.k;
        EXPECT_EQ(e.typer_row_offset, l.typer_row_offset) << l.k;
        EXPECT_EQ(e.box_width, l.box_width) << l.k;
    }
}

TEST(WireframeMotion, TheEmblemIsFlatWithinItsBoundsAndEightyStepsFromTheStar) {
    int farthest = 0;
    const Shape s = star_model();
    for (int i = 0; i < model_segment_count; ++i)
        for (auto [v, w] : {std::pair{logo_shape[i].a, s[i].a}, std::pair{logo_shape[i].b, s[i].b}}) {
            EXPECT_EQ(v.z, 30) << i;
            EXPECT_TRUE(v.x >= -30 && v.x <= 27 && v.y >= -30 && v.y <= 30) << i;
            farthest = std::max({farthest, std::abs(v.x - w.x), std::abs(v.y - w.y), std::abs(v.z - w.z)});
        }
    EXPECT_EQ(farthest, 80);  // so each morph takes 80 frames
}

// Frame n's state as frame n + 1 waits for its tick, and the picture frame n
// left as that tick shows it; frame 1121, the last, leaves the scene's end.
TEST(WireframeMotion, EveryFrameTurnsMovesMorphsTypesAndClosesAsTheRulesSay) {
    const IntroRun& run = intro_run();
    const SceneResult& scene = run[Scene::wireframe];
    ASSERT_EQ(scene.ticks(), 1122u);
    for (int n = -1; n <= 1121; ++n) {
        const size_t shown = static_cast<size_t>(scene.first_frame) + static_cast<size_t>(n + 1);
        const IntroState& s = n < 1121 ? run.moments.at(shown).state : scene.state;
        const Expected e = expected_at(n == 1121 ? 1121 : n + 1);
        if (n == 1121) {  // the last frame ends before it draws, turns, morphs or types
            EXPECT_EQ(s.centre_x, 381);
            EXPECT_EQ(s.box_width, -2);
        } else {
            EXPECT_EQ(s.centre_x, e.centre_x) << "frame " << n;
            EXPECT_EQ(s.box_width, e.box_width) << "frame " << n;
            ASSERT_TRUE(same_shape(run.moments.at(shown).model, e.model.data())) << "shape after frame " << n;
        }
        ASSERT_EQ(s.angle_a, e.angle_a) << "frame " << n;
        ASSERT_EQ(s.angle_b, e.angle_b) << "frame " << n;
        ASSERT_EQ(s.angle_c, e.angle_c) << "frame " << n;
        ASSERT_EQ(s.scene_counter, e.scene_counter) << "frame " << n;
        ASSERT_EQ(s.wire_frame_count, e.frame_count) << "frame " << n;
        ASSERT_EQ(s.type_countdown, e.type_countdown) << "frame " << n;
        ASSERT_EQ(s.typer_char_index, e.typed) << "frame " << n;
        ASSERT_EQ(s.typer_x, e.typer_x) << "frame " << n;
        ASSERT_EQ(s.typer_row_offset, e.typer_row_offset) << "frame " << n;

        const std::vector<uint8_t> pixels = n < 1121 ? run.frames.at(shown).pixels : scene.frame_pixels();
        const std::array<uint8_t, 768>& dac = n < 1121 ? run.frames.at(shown).dac : scene.dac;
        ASSERT_EQ(dac_differences(wireframe_dac(std::max(n - 999, 0)), dac), "") << "frame " << n;
        ASSERT_EQ(picture_differences(wireframe_picture(n).pixels, pixels), "") << "frame " << n;
    }
}

}  // namespace
