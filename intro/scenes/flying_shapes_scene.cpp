// The flying shapes scene: a white flash, the spiral of pentagons flying deeper, and the
// closing fade.
#include "intro/data/shape_positions.h"
#include "intro/gfx/frame.h"
#include "intro/gfx/dac.h"
#include "scene_palette.h"
#include "intro/gfx/pacing.h"
#include "intro/gfx/retrace.h"
#include "intro/gfx/shapes.h"
#include "intro_state.h"
#include "scene_handover.h"
#include "scenes.h"

namespace {
constexpr uint8_t outline_colour = 255;
constexpr int16_t depth_step = 50;
constexpr int16_t depth_wrap = 2600;
constexpr int16_t depth_start = 100;
constexpr uint16_t closing_frame = 100;

// Start values of the closing fade: the ground, then the outlines.
uint8_t shape_fade_colours[6] = {3, 19, 39, 63, 63, 38};

void write_ground() { write_dac_colour(ground_colour, intro.colour_red, intro.colour_green, intro.colour_blue); }

// The flat ground colour the wireframe scene left is brought up to white.
void white_flash() {
    screen_frame.fill(ground_colour);  // invisible: it only removes the text
    intro.colour_red = 20;
    intro.colour_green = 20;
    intro.colour_blue = 36;
    for (bool changed = true; changed;) {
        changed = false;
        uint8_t* fields[3] = {&intro.colour_red, &intro.colour_green, &intro.colour_blue};
        for (uint8_t* f : fields)
            if (*f < 63) {
                ++*f;
                changed = true;
            }
        write_ground();
        wait_retrace();
    }
}

void step_down(uint8_t& value, uint8_t by, uint8_t floor) {
    if (value != floor) value = static_cast<uint8_t>(value - by);
}

// White down to deep blue; the floors are hit exactly (63 - 4k).
void ground_fade() {
    step_down(intro.colour_red, 4, 3);
    step_down(intro.colour_green, 4, 19);
    step_down(intro.colour_blue, 4, 39);
    write_ground();
    wait_retrace();
    write_dac_colour(outline_colour, 63, 63, 38);
}

void fly_deeper() {
    for (ShapePosition& p : shape_positions) {
        p.z = static_cast<int16_t>(p.z + depth_step);
        if (p.z >= depth_wrap) p.z = depth_start;
    }
}

// Returns true when the outlines have nothing left to fade.
bool closing_fade() {
    uint8_t* c = shape_fade_colours;
    for (int i = 0; i < 3; ++i)
        if (c[i] > 0) --c[i];
    write_dac_colour(ground_colour, c[0], c[1], c[2]);
    bool changed = false;
    for (int i = 3; i < 6; ++i)
        if (c[i] > 1) {
            c[i] = static_cast<uint8_t>(c[i] - 2);
            changed = true;
        }
    write_dac_colour(outline_colour, c[3], c[4], c[5]);
    return !changed;
}
}  // namespace

void flying_shapes_scene() {
    white_flash();
    intro.line_colour = outline_colour;
    intro.scene_counter = 1;
    intro.clip_enabled = 1;
    intro.colour_red = intro.colour_green = intro.colour_blue = 63;

    Frame offscreen = offscreen_frame();
    offscreen.fill(ground_colour);
    for (;;) {
        if (intro.scene_counter < closing_frame) ground_fade();
        fly_deeper();
        erase_shapes(offscreen, ground_colour);  // only the last outlines differed from the ground
        draw_shapes(offscreen);
        wait_retrace();
        screen_frame.copy_from(offscreen);  // the screen only ever shows whole frames
        ++intro.scene_counter;
        if (intro.scene_counter >= closing_frame && closing_fade()) return;
    }
}
