// The intro's main flow unchanged, with each scene's start marked and the
// clock hooked before anything else.
#include "frame_timing.h"
#include "intro/scenes/scenes.h"

#define intro_main intro_main_untimed
#define title_scene() (scene_begin(scene_title), title_scene())
#define wireframe_scene() (scene_begin(scene_wireframe), wireframe_scene())
#define flying_shapes_scene() (scene_begin(scene_shapes), flying_shapes_scene())
#define interference_scene() (scene_begin(scene_interference), interference_scene())
#define plasma_scene() (scene_begin(scene_plasma), plasma_scene())
#define end_scene() (scene_begin(scene_end), end_scene())
#include "intro/intro_main.cpp"
#undef intro_main

void intro_main() {
    frame_timing_start();
    intro_main_untimed();
}
