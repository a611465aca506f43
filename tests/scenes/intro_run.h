// One run of the whole intro on the virtual PC, with what each scene left
// behind and the frames it showed; the tests read this.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "intro/gfx/frame.h"
#include "intro/gfx/model.h"
#include "intro/scenes/intro_state.h"
#include "platform/host/devices/video_frame.h"

enum class Scene { title, wireframe, flying_shapes, interference, plasma, count };

struct SceneResult {
    uint64_t first_frame = 0;     // retraces before the scene started
    uint64_t last_frame = 0;      // retraces before it ended
    std::vector<uint8_t> screen;  // video memory as the CPU sees it, 64 KB
    std::array<uint8_t, 768> dac{};
    DacPalette palette{};
    IntroState state{};

    uint64_t ticks() const { return last_frame - first_frame; }
    uint8_t pixel(int x, int y) const { return screen[static_cast<std::size_t>(320 * y + x)]; }
    std::vector<uint8_t> frame_pixels() const { return {screen.begin(), screen.begin() + 64000}; }
    const uint8_t* dac_entry(int i) const { return &dac[static_cast<std::size_t>(3 * i)]; }
};

// The intro's state as each frame was shown (at the start of its retrace).
struct FrameMoment {
    IntroState state{};
    std::array<ModelSegment, model_segment_count> model{};     // model_vertices
    std::array<ModelSegment, model_segment_count> previous{};  // previous_vertices
    std::array<int16_t, shape_count> depths{};                 // the z of shape_positions
};

// Whether `model` holds the segments from `segments` on, vertex by vertex.
bool same_shape(const std::array<ModelSegment, model_segment_count>& model, const ModelSegment* segments);

struct IntroRun {
    std::array<SceneResult, static_cast<std::size_t>(Scene::count)> scenes;
    std::vector<VideoFrame> frames;    // every displayed frame, by number
    std::vector<FrameMoment> moments;  // one for each frame
    int exit_status = -1;

    const SceneResult& operator[](Scene s) const { return scenes[static_cast<std::size_t>(s)]; }
};

// The run is made once per test program and shared.
const IntroRun& intro_run();
