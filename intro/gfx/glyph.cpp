// The typer's glyphs drawn from the font's records, index 15 left out.
#include "glyph.h"

#include "../data/font_glyphs.h"
#include "../data/typed_text.h"
#include "../scenes/intro_state.h"

void draw_glyph(Frame target) {
    if (intro.typer_char_index >= typed_text_length) return;
    const uint8_t* pixel = font_glyphs + glyph_number(typed_text.at[intro.typer_char_index]) * font_glyph_bytes;
    uint16_t row_start = static_cast<uint16_t>(intro.typer_row_offset + intro.typer_x);
    for (int r = 0; r < glyph_rows; ++r, row_start = static_cast<uint16_t>(row_start + frame_width)) {
        // The font pointer moves on over transparent pixels too, keeping it in step with the
        // column.
        for (int j = 0; j < glyph_columns; ++j, ++pixel)
            if (*pixel != glyph_transparent) target.put(static_cast<uint16_t>(row_start + j), *pixel);
    }
}
