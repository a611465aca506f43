// One run of the whole intro on the virtual PC, with what each scene left behind.
#include "intro_run.h"

#include <algorithm>
#include <cstring>

#include "intro/data/shape_positions.h"
#include "intro/gfx/vertex_sets.h"
#include "intro/scenes/scene_palette.h"
#include "intro/scenes/scenes.h"
#include "platform/bios_video.h"
#include "platform/host/virtual_pc.h"

namespace {

IntroRun* run = nullptr;

SceneResult& result(Scene s) { return run->scenes[static_cast<std::size_t>(s)]; }

void snapshot(SceneResult& r) {
    VirtualPc& pc = VirtualPc::current();
    r.last_frame = pc.machine.vga.frames_shown();
    r.screen.resize(0x10000);
    for (uint32_t a = 0; a < 0x10000; ++a) r.screen[a] = pc.machine.memory.read8(0xA0000 + a);
    std::memcpy(r.dac.data(), pc.machine.vga.dac(), r.dac.size());
    r.palette = palette_buffer;
    r.state = intro;
}

template <typename F>
void scene(Scene s, F body) {
    result(s).first_frame = VirtualPc::current().machine.vga.frames_shown();
    body();
    snapshot(result(s));
}

// The intro's own order, with a look at the machine after every scene.
void intro_with_snapshots() {
    prepare_offscreen_frame();
    bios_set_video_mode(video_mode::graphics_320x200);
    write_black_palette();
    scene(Scene::title, title_scene);
    scene(Scene::wireframe, wireframe_scene);
    scene(Scene::flying_shapes, flying_shapes_scene);
    scene(Scene::interference, interference_scene);
    scene(Scene::plasma, plasma_scene);
    // Scene has no entry for the end scene, so it gets no snapshot, though its frames still reach
    // the listener.
    end_scene();
}

}  // namespace

const IntroRun& intro_run() {
    static IntroRun made = [] {
        IntroRun r;
        run = &r;
        VirtualPc pc;
        pc.machine.vga.set_frame_listener([&](const VideoFrame& f) {
            r.frames.push_back(f);
            FrameMoment m;
            m.state = intro;
            std::copy(std::begin(model_vertices), std::end(model_vertices), m.model.begin());
            std::copy(std::begin(previous_vertices), std::end(previous_vertices), m.previous.begin());
            for (int i = 0; i < shape_count; ++i) m.depths[static_cast<size_t>(i)] = shape_positions[i].z;
            r.moments.push_back(m);
        });
        r.exit_status = pc.dos.run(intro_with_snapshots, "PILMO.DAT");
        run = nullptr;
        return r;
    }();
    return made;
}

bool same_shape(const std::array<ModelSegment, model_segment_count>& model, const ModelSegment* segments) {
    return std::equal(model.begin(), model.end(), segments, [](const ModelSegment& x, const ModelSegment& y) {
        return x.a.x == y.a.x && x.a.y == y.a.y && x.a.z == y.a.z && x.b.x == y.b.x && x.b.y == y.b.y &&
               x.b.z == y.b.z;
    });
}
