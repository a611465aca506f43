// Previews of the art: scaled pictures, the font's sheet, the emblem and its morph.
#include "previews.h"

#include <cstdlib>
#include <string_view>

#include "glyph_shader.h"
#include "intro/gfx/glyph_number.h"
#include "reserved_colours.h"

namespace {

// Transparent pixels leave the frame as it was, and those outside it are dropped one by one, so a
// glyph may hang over an edge.
void draw_glyph(IndexedImage& frame, const std::vector<uint8_t>& records, int g, int left, int top) {
    const uint8_t* rec = &records[size_t(g) * glyph_record_bytes];
    for (int r = 0; r < glyph_rows; ++r)
        for (int j = 0; j < glyph_record_columns; ++j)
            if (rec[r * glyph_record_columns + j] != glyph_transparent && frame.contains(left + j, top + r))
                frame.at(left + j, top + r) = rec[r * glyph_record_columns + j];
}

void draw_text(IndexedImage& frame, const std::vector<uint8_t>& records, std::string_view text, int left, int top) {
    for (size_t i = 0; i < text.size(); ++i)
        draw_glyph(frame, records, glyph_number(text[i]), left + 16 * int(i), top);
}

// Bresenham's line in all directions, both ends included. Clipping is per pixel, so the ends may
// lie outside the frame.
void plot_line(IndexedImage& frame, int x0, int y0, int x1, int y1, uint8_t colour) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (frame.contains(x0, y0)) frame.at(x0, y0) = colour;
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the error from before either step; when both pass, the line moves
        // diagonally.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Perspective with scale 1 at z = 1. At z = 30 the scale is 820 / 849, so 100 becomes 96; division
// truncates towards zero, so -100 becomes -96 and shapes stay symmetrical.
int project(int v, int z) { return v * (850 - z) / 849; }

void draw_shape(IndexedImage& frame, const std::vector<SourceSegment>& segments, int cx, int cy) {
    for (const SourceSegment& s : segments)
        plot_line(frame, cx + project(s.a.x, s.a.z), cy + project(s.a.y, s.a.z), cx + project(s.b.x, s.b.z),
                  cy + project(s.b.y, s.b.z), 1);
}

int step_towards(int v, int target) { return v < target ? v + 1 : v > target ? v - 1 : v; }

// Moves each coordinate by at most one, so a morph takes as many steps as the largest coordinate
// difference. Segments are paired by index, and target must have at least as many as shape.
void morph_step(std::vector<SourceSegment>& shape, const std::vector<SourceSegment>& target) {
    for (size_t i = 0; i < shape.size(); ++i)
        for (auto [v, t] : {std::pair{&shape[i].a, &target[i].a}, std::pair{&shape[i].b, &target[i].b}}) {
            v->x = step_towards(v->x, t->x);
            v->y = step_towards(v->y, t->y);
            v->z = step_towards(v->z, t->z);
        }
}

DacPalette white_on_black() {
    DacPalette palette{};
    palette[1] = {63, 63, 63};
    return palette;
}

}  // namespace

RgbImage scaled(const RgbImage& image, int factor) {
    RgbImage out(image.width * factor, image.height * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Integer division repeats each source pixel factor times in both directions.
            const uint8_t* s = image.pixel(x / factor, y / factor);
            uint8_t* d = out.pixel(x, y);
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    return out;
}

RgbImage font_preview(const std::vector<uint8_t>& records, const DacPalette& title_palette) {
    // Two rows of the glyph set, then the typed text's style of lines.
    IndexedImage frame(320, 4 + 20 * 5, title_text_ground);
    // Twenty cells of 16 fill a row: glyph 34 lands at x = 225, y = 22. The twentieth cell starts
    // at 305, so its last column falls outside the frame and is clipped.
    for (int g = 0; g < 35; ++g) draw_glyph(frame, records, g, 1 + 16 * (g % 20), 2 + 20 * (g / 20));
    draw_text(frame, records, "VEXOR PRESENTZ:", 1, 2 + 20 * 2);
    draw_text(frame, records, "PILMO DRASK 2 4 5 8 9", 1, 2 + 20 * 3);
    draw_text(frame, records, "ACTIVITY! QUIZ JAM.", 1, 2 + 20 * 4);
    return to_rgb(frame, title_palette);
}

RgbImage emblem_preview(const std::vector<SourceSegment>& segments) {
    IndexedImage frame(320, 200, 0);
    draw_shape(frame, segments, 160, 100);
    return to_rgb(frame, white_on_black());
}

RgbImage morph_preview(const std::vector<SourceSegment>& star, const std::vector<SourceSegment>& emblem,
                       int frames_apart) {
    constexpr int panel = 120;
    std::vector<std::vector<SourceSegment>> panels;
    std::vector<SourceSegment> shape = star;
    for (int frame = 0;; ++frame) {
        // Equality is certain to come, since each step brings every differing coordinate one
        // closer and leaves the others alone.
        const bool done = [&] {
            for (size_t i = 0; i < shape.size(); ++i)
                if (!(shape[i].a == emblem[i].a && shape[i].b == emblem[i].b)) return false;
            return true;
        }();
        // Taken before the step, so the first panel is the untouched star and the last the
        // finished emblem. With 25 steps and frames_apart at 10 the panels show frames 0, 10, 20
        // and 25. frames_apart must not be zero.
        if (frame % frames_apart == 0 || done) panels.push_back(shape);
        if (done) break;
        morph_step(shape, emblem);
    }
    IndexedImage frame(panel * int(panels.size()), panel, 0);
    for (size_t k = 0; k < panels.size(); ++k) draw_shape(frame, panels[k], panel * int(k) + panel / 2, panel / 2);
    return to_rgb(frame, white_on_black());
}
