// The font's source sheet: read in record order, malformed sheets refused.
#include <gtest/gtest.h>

#include <string>

#include "glyph_sheet.h"

namespace {

// A sheet with every glyph present and blank, which a case then spoils.
std::string blank_sheet() {
    std::string s = "; comment\n";
    for (const char* name : glyph_names()) {
        s += ": " + std::string(name) + "\n";
        for (int r = 0; r < glyph_rows; ++r) s += std::string(glyph_columns, '.') + "\n";
    }
    return s;
}

TEST(GlyphSheet, ReadsEveryGlyphInRecordOrder) {
    std::string s = blank_sheet();
    // The name line is 4 characters long, so this is the first character of the row after it.
    s.replace(s.find(": A\n") + 4, 1, "#");  // top left pixel of A
    const std::vector<GlyphMask> glyphs = parse_glyph_sheet(s);
    ASSERT_EQ(glyphs.size(), 35u);
    EXPECT_EQ(glyphs[0].name, "A");
    EXPECT_EQ(glyphs[34].name, "space");
    EXPECT_TRUE(glyphs[0].stroke[0][0]);
    EXPECT_FALSE(glyphs[0].stroke[0][1]);
}

TEST(GlyphSheet, RejectsMalformedSheets) {
    struct Case {
        const char* name;
        std::string from, to;
    };
    const std::vector<Case> cases = {
        {"glyph out of order", ": B\n", ": C\n"},
        {"short row", ": A\n...............\n", ": A\n..............\n"},
        {"stray character", ": A\n...............\n", ": A\n.......x.......\n"},
        {"missing row", ": A\n...............\n", ": A\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string s = blank_sheet();
        // If the text were not found, replace would throw outside EXPECT_THROW and the test would
        // fail.
        s.replace(s.find(c.from), c.from.size(), c.to);
        EXPECT_THROW(parse_glyph_sheet(s), std::runtime_error);
    }
    const std::string sheet = blank_sheet();
    // Cuts the sheet off before its last glyph, so 34 of the 35 remain.
    EXPECT_THROW(parse_glyph_sheet(sheet.substr(0, sheet.rfind(": space"))), std::runtime_error);
}

}  // namespace
