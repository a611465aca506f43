// The font's source sheet: each glyph drawn in characters.
#pragma once
#include <array>
#include <string>
#include <vector>

// The font's source: each glyph drawn as 19 lines of 15 characters, '#' for stroke, '.' for ground.
constexpr int glyph_columns = 15;
constexpr int glyph_rows = 19;
constexpr int font_glyph_total = 35;

struct GlyphMask {
    std::string name;
    std::array<std::array<bool, glyph_columns>, glyph_rows> stroke{};
};

// The names in record order, as the sheet must list them.
const std::array<const char*, font_glyph_total>& glyph_names();

// Throws std::runtime_error naming the line on any malformed glyph or one out of order.
std::vector<GlyphMask> read_glyph_sheet(const std::string& path);
std::vector<GlyphMask> parse_glyph_sheet(const std::string& text);
