// The cost of the two 3D scenes' frames on the host, against the 14.27 ms
// a frame lasts (the counter frame_share, a fraction: 1m is 0.1 %).
// Built, not run by ctest.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "intro/data/shape_positions.h"
#include "intro/data/star_shape.h"
#include "intro/data/title_picture.h"
#include "intro/gfx/frame.h"
#include "intro/gfx/picture_codec.h"
#include "intro/gfx/rotation.h"
#include "intro/gfx/shapes.h"
#include "intro/gfx/vertex_sets.h"
#include "intro/gfx/wireframe.h"
#include "intro/scenes/intro_state.h"
#include "platform/bios_video.h"
#include "platform/host/virtual_pc.h"

namespace {
constexpr double frame_seconds = 800.0 * 449 / 25'175'000;

void report_share(benchmark::State& state) {
    // Time per iteration over the frame's length.
    state.counters["frame_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * frame_seconds,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Erase last frame's object, rotate, draw the new one: 102 vertices turned,
// 2 x 51 lines drawn into video memory.
void BM_WireframeFrame(benchmark::State& state) {
    VirtualPc pc;
    bios_set_video_mode(video_mode::graphics_320x200);
    intro = IntroState{};
    intro.centre_x = 160;
    std::copy(std::begin(star_shape), std::end(star_shape), model_vertices);
    for (auto _ : state) {
        intro.line_colour = 0;
        draw_model(previous_vertices, screen_frame);
        rotate_model();
        intro.line_colour = 255;
        draw_model(rotated_vertices, screen_frame);
        std::copy(std::begin(rotated_vertices), std::end(rotated_vertices), previous_vertices);
        intro.angle_a = (intro.angle_a + 3) & 1023;
        intro.angle_b = (intro.angle_b + 5) & 1023;
        intro.angle_c = (intro.angle_c + 7) & 1023;
    }
    report_share(state);
}
BENCHMARK(BM_WireframeFrame);

// Erase the last outlines from the off-screen frame, draw the ten shapes (50
// clipped lines), copy the frame to the screen; the depths move as in the
// scene.
void BM_FlyingShapesFrame(benchmark::State& state) {
    VirtualPc pc;
    bios_set_video_mode(video_mode::graphics_320x200);
    uint16_t segment = 0;
    dos_allocate(0x1000, &segment);
    Frame offscreen{segment};
    intro = IntroState{};
    intro.clip_enabled = 1;
    intro.line_colour = 255;
    offscreen.fill(0x0F);
    for (auto _ : state) {
        for (ShapePosition& p : shape_positions) p.z = static_cast<int16_t>(p.z + 50 >= 2600 ? 100 : p.z + 50);
        erase_shapes(offscreen, 0x0F);
        draw_shapes(offscreen);
        screen_frame.copy_from(offscreen);
    }
    report_share(state);
}
BENCHMARK(BM_FlyingShapesFrame);

void BM_DecodeTitlePicture(benchmark::State& state) {
    VirtualPc pc;
    bios_set_video_mode(video_mode::graphics_320x200);
    for (auto _ : state) decode_picture(title_picture, screen_frame);
    report_share(state);
}
BENCHMARK(BM_DecodeTitlePicture);
}  // namespace

BENCHMARK_MAIN();
