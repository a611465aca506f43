// The intro's whole run, scene after scene.
#include "intro_main.h"

#include "gfx/frame.h"
#include "platform/bios_video.h"
#include "scenes/scene_palette.h"
#include "scenes/scenes.h"

void intro_main() {
    prepare_offscreen_frame();
    bios_set_video_mode(video_mode::graphics_320x200);
    // Must follow the mode set, which reloads the DAC.
    write_black_palette();
    title_scene();
    wireframe_scene();
    flying_shapes_scene();
    interference_scene();
    plasma_scene();
    end_scene();
}
