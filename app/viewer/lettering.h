// Lines in the intro's own lettering, its typer's font, for the pictures
// the faces draw themselves: each drawn pixel handed to `put` as x, y and the
// font's palette index (253 body, 254 and 255 its edge shades).
#pragma once
#include <cstring>

#include "intro/data/font_glyphs.h"
#include "intro/gfx/glyph.h"

inline int lettering_width(const char* line) { return glyph_columns * static_cast<int>(std::strlen(line)); }

template <class Put>
void draw_lettering(const char* line, int left, int top, Put put) {
    for (const char* c = line; *c; ++c, left += glyph_columns) {
        const uint8_t* pixel = font_glyphs + glyph_number(*c) * font_glyph_bytes;
        for (int r = 0; r < glyph_rows; ++r)
            for (int j = 0; j < glyph_columns; ++j, ++pixel)
                if (*pixel != glyph_transparent) put(left + j, top + r, *pixel);
    }
}
