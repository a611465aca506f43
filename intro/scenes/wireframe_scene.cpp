// The wireframe scene: the turning and morphing shape beside the typed text.
#include "intro/data/logo_shape.h"
#include "intro/data/star_shape.h"
#include "intro/data/typed_text.h"
#include "intro/gfx/frame.h"
#include "intro/gfx/glyph.h"
#include "intro/gfx/rotation.h"
#include "intro/gfx/vertex_sets.h"
#include "intro/gfx/wireframe.h"
#include "intro/gfx/dac.h"
#include "scene_palette.h"
#include "intro/gfx/pacing.h"
#include "intro/gfx/retrace.h"
#include "intro_state.h"
#include "scene_handover.h"
#include "scenes.h"

namespace {
constexpr int16_t resting_centre_x = 259;
constexpr uint16_t closing_frame = 1000;
constexpr int text_first_entry = 252;

// How many characters of the text the typer types.
uint16_t text_length = 0;

void step_towards(int16_t& value, int16_t target) {
    if (value < target) ++value;
    else if (value > target) --value;
}

// Every coordinate of the current shape moves one unit towards the target's.
void morph_towards(const ModelSegment* target) {
    for (int s = 0; s < model_segment_count; ++s) {
        ModelSegment& m = model_vertices[s];
        const ModelSegment& t = target[s];
        step_towards(m.a.x, t.a.x);
        step_towards(m.a.y, t.a.y);
        step_towards(m.a.z, t.a.z);
        step_towards(m.b.x, t.b.x);
        step_towards(m.b.y, t.b.y);
        step_towards(m.b.z, t.b.z);
    }
}

// The morph clock: 300 idle frames, then cycles of 301 towards the logo,
// 299 back to the star and one idle frame.
void morph_step() {
    uint16_t s = intro.scene_counter;
    if (s >= 900) intro.scene_counter = 299;
    else if (s > 600) morph_towards(star_shape);
    else if (s >= 300) morph_towards(logo_shape);
}

void advance(uint16_t& angle, uint16_t by) {
    angle = static_cast<uint16_t>(angle + by);
    if (angle > 1023) angle = 0;  // restarts at 0, not at the remainder
}

// The box's left border moves right a column a frame, painting the old one
// in the ground colour; the last step removes the box.
void close_box_column(int k) {
    uint8_t next = k == -1 ? ground_colour : box_border_colour;
    for (int y = box_top; y <= box_bottom; ++y) {
        uint16_t at = static_cast<uint16_t>(frame_width * y + 318 - k);
        screen_frame.put(at, ground_colour);
        screen_frame.put(static_cast<uint16_t>(at + 1), next);
    }
}

// The text's colours move one step a frame towards the ground colour.
void fade_text() {
    uint8_t* entries = &palette_buffer.bytes[3 * text_first_entry];
    for (int i = 0; i < 4 * 3; ++i) {
        uint8_t target = ground_rgb[i % 3];
        if (entries[i] < target) ++entries[i];
        else if (entries[i] > target) --entries[i];
    }
    write_dac_entries(text_first_entry, 4, entries);
}

void type_next_character() {
    if (--intro.type_countdown != 0) return;
    intro.type_countdown = 4;
    intro.typer_x = static_cast<int16_t>(intro.typer_x + 16);
    if (intro.typer_x > 320) {
        intro.typer_x = 1;
        intro.typer_row_offset = static_cast<uint16_t>(intro.typer_row_offset + 6400);
    }
    if (intro.typer_char_index < text_length) {
        draw_glyph(screen_frame);
        ++intro.typer_char_index;
    }
}
}  // namespace

void wireframe_scene() {
    for (int s = 0; s < model_segment_count; ++s) model_vertices[s] = star_shape[s];
    intro.scene_counter = 0;
    intro.wire_frame_count = 0;
    intro.type_countdown = 4;
    text_length = typed_text_length;
    intro.typer_char_index = 0;
    intro.typer_row_offset = 0;
    intro.typer_x = -15;
    intro.box_width = box_columns;

    for (;;) {
        uint16_t n = intro.wire_frame_count;
        for (int s = 0; s < model_segment_count; ++s) previous_vertices[s] = rotated_vertices[s];
        rotate_model();
        intro.line_colour = 0;
        wait_retrace();
        draw_model(previous_vertices, screen_frame);  // the inside of the box is colour 0 too

        if (n < closing_frame) {
            if (intro.centre_x != resting_centre_x) --intro.centre_x;
        } else {
            ++intro.centre_x;
            close_box_column(intro.box_width);
            fade_text();
            if (--intro.box_width < -1) return;  // this frame draws no object
        }

        intro.line_colour = 1;
        draw_model(rotated_vertices, screen_frame);
        advance(intro.angle_a, 9);
        advance(intro.angle_b, 9);
        advance(intro.angle_c, 4);
        morph_step();
        ++intro.scene_counter;
        ++intro.wire_frame_count;
        type_next_character();
    }
}
