// Lines in the intro's own lettering, its typer's font, and in the BIOS's
// teletype font, for the pictures the faces draw themselves: each drawn
// pixel handed to `put`.
#pragma once
#include <cstring>

#include "intro/data/font_glyphs.h"
#include "intro/gfx/glyph.h"
#include "platform/host/bios/teletype_font.h"

inline int lettering_width(const char* line) { return glyph_columns * static_cast<int>(std::strlen(line)); }

// `put` takes x, y and the font's palette index (253 body, 254 and 255 its edge shades).
template <class Put>
void draw_lettering(const char* line, int left, int top, Put put) {
    for (const char* c = line; *c; ++c, left += glyph_columns) {
        const uint8_t* pixel = font_glyphs + glyph_number(*c) * font_glyph_bytes;
        for (int r = 0; r < glyph_rows; ++r)
            for (int j = 0; j < glyph_columns; ++j, ++pixel)
                if (*pixel != glyph_transparent) put(left + j, top + r, *pixel);
    }
}

// The teletype font's cells are 8x8; drawn with each row `row_height` times
// (2: 8x16, as text mode draws them). `put` takes x and y of each set pixel.
constexpr int teletype_cell_width = 8;

template <class Put>
void draw_teletype(const char* line, int left, int top, int row_height, Put put) {
    for (const char* c = line; *c; ++c, left += teletype_cell_width) {
        const uint8_t* rows = teletype_glyph(static_cast<uint8_t>(*c));
        for (int r = 0; r < 8 * row_height; ++r)
            for (int j = 0; j < teletype_cell_width; ++j)
                if (rows[r / row_height] & (0x80 >> j)) put(left + j, top + r);
    }
}
