// The test pictures both builds draw: lines, the star, the shapes, the glyphs.
#include "test_picture.h"

#include "intro/data/shape_positions.h"
#include "intro/data/star_shape.h"
#include "intro/data/title_picture.h"
#include "intro/gfx/glyph.h"
#include "intro/gfx/line.h"
#include "intro/gfx/picture_codec.h"
#include "intro/gfx/rotation.h"
#include "intro/gfx/shapes.h"
#include "intro/gfx/vertex_sets.h"
#include "intro/gfx/wireframe.h"
#include "intro/scenes/intro_state.h"

namespace {
struct TestLine {
    uint8_t clip;
    uint8_t colour;
    int16_t x0, y0, x1, y1;
};

// Every octant, both directions, the right edge with clipping off and every
// edge with it on.
constexpr TestLine test_lines[] = {
    {0, 1, 10, 10, 60, 30},      {0, 2, 60, 40, 10, 20},      {0, 3, 10, 50, 30, 120},
    {0, 4, 30, 120, 12, 52},     {0, 5, 70, 10, 20, 11},      {0, 6, 5, 199, 40, 150},
    {0, 7, 280, 60, 400, 90},    {0, 8, 300, 100, 340, 180},  {0, 9, 319, 0, 319, 199},
    {1, 10, -30, -20, 50, 40},   {1, 11, 250, 190, 350, 260}, {1, 12, -100, 100, 420, 120},
    {1, 13, 100, -50, 140, 250}, {1, 14, -5, -5, -40, -90},   {1, 15, 160, 100, 160, 100},
};

// model_vertices must hold the star before the call. rotate_model leaves its result in
// rotated_vertices, which draw_model then reads, so the angles have to be set and the turn made
// first.
void draw_star(uint16_t a, uint16_t b, uint16_t c, int16_t centre_x, uint8_t colour, Frame target) {
    intro.angle_a = a;
    intro.angle_b = b;
    intro.angle_c = c;
    intro.centre_x = centre_x;
    intro.line_colour = colour;
    rotate_model();
    draw_model(rotated_vertices, target);
}
}  // namespace

void draw_test_pictures(Frame drawn, Frame decoded) {
    drawn.fill(0x0F);
    for (const TestLine& l : test_lines) {
        intro.clip_enabled = l.clip;
        intro.line_colour = l.colour;
        line_x0 = l.x0;
        line_y0 = l.y0;
        line_x1 = l.x1;
        line_y1 = l.y1;
        draw_line(drawn);
    }

    intro.clip_enabled = 0;
    for (int i = 0; i < model_segment_count; ++i) model_vertices[i] = star_shape[i];
    draw_star(1, 1, 1, 100, 200, drawn);
    draw_star(300, 700, 150, 230, 201, drawn);
    draw_star(512, 256, 900, 300, 202, drawn);  // partly beyond the right edge

    intro.clip_enabled = 1;
    intro.line_colour = 255;
    draw_shapes(drawn);
    // Six frames of the flight, drawn over the last: the later ones replay kept walks.
    ShapePosition saved[shape_count];
    for (int i = 0; i < shape_count; ++i) saved[i] = shape_positions[i];
    for (int step = 0; step < 6; ++step) {
        // Each step goes 50 deeper and starts again at 100 on reaching 2600: 2500 becomes 2550,
        // and 2550 becomes 100.
        for (ShapePosition& p : shape_positions) p.z = static_cast<int16_t>(p.z + 50 >= 2600 ? 100 : p.z + 50);
        erase_shapes(drawn, 0x0F);
        draw_shapes(drawn);
    }
    // The positions are a shared table, so they are put back for whatever draws the shapes next.
    for (int i = 0; i < shape_count; ++i) shape_positions[i] = saved[i];

    for (uint16_t n = 0; n < 60; n = static_cast<uint16_t>(n + 3)) {
        intro.typer_char_index = n;
        // For n = 21 the glyph goes to x = 17 at offset 6400, which is 20 rows of 320 bytes down.
        intro.typer_x = static_cast<int16_t>(1 + 16 * (n % 20));
        intro.typer_row_offset = static_cast<uint16_t>(6400 * (n / 20));
        draw_glyph(drawn);
    }

    decode_picture(title_picture, decoded);
}
