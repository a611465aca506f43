// The typer's font: records of 19 rows by 16 palette indices in
// font_glyphs, index 15 transparent.
#pragma once
#include <stdint.h>

#include "frame.h"
#include "glyph_number.h"

constexpr int glyph_rows = 19;
constexpr int glyph_columns = 16;
constexpr uint8_t glyph_transparent = 0x0F;

// Draws typed_text[intro.typer_char_index] with its top left pixel at offset
// intro.typer_row_offset + intro.typer_x of the target, leaving transparent
// pixels as they were. Past the end of the text it draws nothing.
void draw_glyph(Frame target);
