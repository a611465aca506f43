// The title scene: the picture faded in and held, wiped to white, darkened to the
// ground, and the box opened.
#include "intro/data/title_picture.h"
#include "intro/gfx/frame.h"
#include "intro/gfx/dac.h"
#include "scene_palette.h"
#include "intro/gfx/palette_fade.h"
#include "intro/gfx/picture_codec.h"
#include "intro/gfx/pacing.h"
#include "intro/gfx/retrace.h"
#include "intro_state.h"
#include "scene_handover.h"
#include "scenes.h"

namespace {
constexpr uint8_t wipe_colour = ground_colour;  // the white it leaves becomes the ground

void put(int x, int y, uint8_t colour) { screen_frame.put(static_cast<uint16_t>(frame_width * y + x), colour); }

// Two-pixel columns: one left to right over the upper half, one right to
// left over the lower half, each leaving colour 15 behind.
void wipe_to_white() {
    for (int d = 0; d <= 318; d += 2) {
        wait_retrace();
        for (int y = 0; y < 100; ++y) {
            put(d, y, wipe_colour);
            put(d + 1, y, wipe_colour);
        }
        for (int y = 100; y < 200; ++y) {
            put(318 - d, y, wipe_colour);
            put(319 - d, y, wipe_colour);
        }
    }
}

// White down to the ground colour of the next scene; 63 ticks whatever the
// colour does after it has arrived.
void darken_to_ground() {
    intro.colour_red = intro.colour_green = intro.colour_blue = 63;
    for (int step = 0; step < 63; ++step) {
        if (intro.colour_red > ground_rgb[0]) --intro.colour_red;
        if (intro.colour_green > ground_rgb[1]) --intro.colour_green;
        if (intro.colour_blue > ground_rgb[2]) --intro.colour_blue;
        write_dac_colour(wipe_colour, intro.colour_red, intro.colour_green, intro.colour_blue);
        wait_retrace();
    }
}

// The box opens from the right edge: the left border moves left a column a
// step and the column it leaves becomes inside with top and bottom border.
void open_box() {
    for (intro.box_width = 0; intro.box_width < box_columns; ++intro.box_width) {
        int w = intro.box_width;
        for (int y = box_top; y <= box_bottom; ++y) put(318 - w, y, box_border_colour);
        put(319 - w, box_top, box_border_colour);
        put(319 - w, box_bottom, box_border_colour);
        for (int y = box_top + 1; y < box_bottom; ++y) put(319 - w, y, box_inside_colour);
        wait_retrace();
    }
}
}  // namespace

void title_scene() {
    decode_picture(title_picture, screen_frame);  // drawn while the DAC is still black
    fade_in_palette(0, 256, palette_buffer.bytes, 5);
    for (int i = 0; i < 10; ++i) delay_loop();
    wipe_to_white();
    for (int i = 0; i < 4; ++i) delay_loop();
    darken_to_ground();
    open_box();
}
