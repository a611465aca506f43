// The text the wireframe scene types: 10 lines of 20 characters, padded with
// spaces, only characters the font has. No terminator is stored.
#pragma once
#include <stdint.h>

constexpr int typed_text_line_length = 20;
constexpr int typed_text_lines = 10;
constexpr uint16_t typed_text_length = typed_text_line_length * typed_text_lines;

struct TypedText {
    char at[typed_text_length];
};

extern const TypedText typed_text;
