#include "intro_main.h"

#include "platform/bios_video.h"
#include "platform/ports.h"
#include "scenes/scenes.h"

namespace {
constexpr uint16_t dac_write_index = 0x3C8;
constexpr uint16_t dac_data = 0x3C9;

void black_palette() {
    port_out8(dac_write_index, 0);
    for (int i = 0; i < 256 * 3; ++i) port_out8(dac_data, 0);
}
}  // namespace

void intro_main() {
    bios_set_video_mode(video_mode::graphics_320x200);
    black_palette();
    title_scene();
    wireframe_scene();
    flying_shapes_scene();
    interference_scene();
    plasma_scene();
    end_scene();
}
