// Which of the font's records draws a character: the art tool lays the font
// out in this order and the typer draws from it.
#pragma once
#include <stdint.h>

constexpr uint8_t glyph_space = 34;

// The font record of a character of typed_text; anything the font lacks
// draws as a space.
uint8_t glyph_number(char c);
