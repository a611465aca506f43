// The font's records shaded from their glyph drawings.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "glyph_sheet.h"

// A record: glyph_rows rows of 16 palette indices, then one unused byte.
constexpr int glyph_record_columns = 16;
constexpr int glyph_record_bytes = 305;
constexpr uint8_t glyph_transparent = 15;
constexpr uint8_t glyph_body = 253;
constexpr uint8_t glyph_edge_inner = 254;  // one step from the body towards the ground
constexpr uint8_t glyph_edge_outer = 255;  // two steps

// Rounds a glyph's corners and shades its soft edges, giving the 305-byte record the typer draws.
std::array<uint8_t, glyph_record_bytes> shade_glyph(const GlyphMask& glyph);

// All records of the sheet back to back.
std::vector<uint8_t> build_font(const std::vector<GlyphMask>& glyphs);
