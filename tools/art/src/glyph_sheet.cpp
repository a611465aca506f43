// The font's source sheet read glyph by glyph.
#include "glyph_sheet.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

const std::array<const char*, font_glyph_total>& glyph_names() {
    static const std::array<const char*, font_glyph_total> names = {
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",    "R",
        "S", "T", "U", "V", "W", "X", "Y", "Z", ".", "!", ":", "2", "4", "5", "8", "9", "space"};
    return names;
}

std::vector<GlyphMask> parse_glyph_sheet(const std::string& text) {
    std::vector<GlyphMask> glyphs;
    std::istringstream in(text);
    std::string line;
    int line_number = 0;
    // Starts as if a glyph had just been finished, so the first heading is accepted and a row
    // before it is refused. This keeps glyphs.back() from being used on an empty list.
    int row = glyph_rows;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("font sheet line " + std::to_string(line_number) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++line_number;
        if (line.empty() || line[0] == ';') continue;
        if (line.rfind(": ", 0) == 0) {
            if (row != glyph_rows) fail("glyph " + glyphs.back().name + " has too few rows");
            const std::string name = line.substr(2);
            // The size test comes first, so a heading after the last name does not index past the
            // end.
            if (glyphs.size() >= glyph_names().size() || name != glyph_names()[glyphs.size()])
                fail("expected glyph " +
                     std::string(glyphs.size() < glyph_names().size() ? glyph_names()[glyphs.size()] : "(none)") +
                     ", found " + name);
            glyphs.push_back(GlyphMask{name, {}});
            row = 0;
            continue;
        }
        if (row >= glyph_rows) fail("row outside a glyph");
        if (int(line.size()) != glyph_columns) fail("rows are 15 characters");
        for (int x = 0; x < glyph_columns; ++x) {
            if (line[x] != '#' && line[x] != '.') fail("only '#' and '.' draw");
            glyphs.back().stroke[row][x] = line[x] == '#';
        }
        ++row;
    }
    // Inside the loop a short glyph is noticed only at the next heading, so the last one is
    // checked here.
    if (row != glyph_rows) fail("last glyph has too few rows");
    if (glyphs.size() != glyph_names().size())
        fail("the sheet has " + std::to_string(glyphs.size()) + " glyphs, not 35");
    return glyphs;
}

std::vector<GlyphMask> read_glyph_sheet(const std::string& path) {
    std::ifstream f(path);
    if (!f) throw std::runtime_error("cannot open " + path);
    std::ostringstream s;
    s << f.rdbuf();
    return parse_glyph_sheet(s.str());
}
