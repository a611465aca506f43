// The intro's shared state: the primitives' inputs and the scenes' counters.
// It is never reset as a whole; each field starts at its load-time value.
#pragma once
#include <stdint.h>

struct IntroState {
    uint8_t palette_index = 0;  // DAC entry that set_palette_entry writes
    uint8_t colour_red = 0;
    uint8_t colour_green = 0;
    uint8_t colour_blue = 0;
    uint16_t display_start = 0;
    uint8_t line_colour = 0;
    uint8_t clip_enabled = 0;  // off until the flying shapes
    int16_t centre_x = 360;    // the wireframe object starts beyond the right edge
    int16_t centre_y = 141;
    uint16_t angle_a = 1;
    uint16_t angle_b = 1;
    uint16_t angle_c = 1;
    int16_t typer_x = 0;
    uint16_t typer_row_offset = 0;
    uint16_t typer_char_index = 0;
    uint16_t scene_counter = 0;
    uint16_t wire_frame_count = 0;
    uint16_t type_countdown = 0;
    int16_t box_width = 0;
    uint16_t interference_step = 0;
    uint16_t plasma_page = 0;
    uint8_t plasma_phase_a = 0;
    uint8_t plasma_phase_b = 0;
    uint16_t plasma_last_row = 0;  // the plasma starts with one visible row
};

extern IntroState intro;
