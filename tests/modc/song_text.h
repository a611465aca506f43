// Builds small song sources for the tests.
#pragma once

#include <string>
#include <vector>

namespace modc_test {

inline std::string empty_row(int channels) {
    std::string row;
    for (int c = 0; c < channels; ++c) row += c ? " | --- .. ..." : "--- .. ...";
    return row;
}

// A pattern of 64 rows; `rows` replaces the first rows.
inline std::string pattern_text(int number, int channels, const std::vector<std::string>& rows = {},
                                int row_count = 64) {
    std::string s = "pattern " + std::to_string(number) + "\n";
    for (int r = 0; r < row_count; ++r)
        s += (r < static_cast<int>(rows.size()) ? rows[r] : empty_row(channels)) + "\n";
    return s + "end\n";
}

inline const char* tone_sample =
    "sample 1 \"tone\"\n"
    "  rate C-2\n"
    "  pitch C-2\n"
    "  loop 0 64\n"
    "  volume 50\n"
    "  tone square\n"
    "end\n";

// The 1-based line of the first (or last) line holding `marker`.
inline int line_of(const std::string& text, const std::string& marker, bool last = false) {
    int line = 1;
    const size_t at = last ? text.rfind(marker) : text.find(marker);
    for (size_t i = 0; i < at && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

}  // namespace modc_test
