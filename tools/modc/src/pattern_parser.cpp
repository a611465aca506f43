// A pattern block's rows and their cells, and its checks at the end.
#include "pattern_parser.h"

#include <algorithm>
#include <cctype>

#include "played_effects.h"
#include "player_tables.h"
#include "song_values.h"

namespace modc {

namespace {
// `...` or `---` for a note or effect, `..` or `--` for a sample.
bool is_empty_field(const std::string& t, size_t width) {
    return t.size() == width &&
           (t.find_first_not_of('.') == std::string::npos || t.find_first_not_of('-') == std::string::npos);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_row_number(const std::string& t) {
    return !t.empty() && t.size() <= 2 &&
           std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}
}  // namespace

void PatternBlock::begin(const Tokens& t, const LayoutInfo& layout) {
    pattern_ = Pattern{};
    pattern_.line = log_.line();
    ok_ = true;
    channels_ = layout.channels;
    sample_slots_ = layout.sample_slots;
    if (auto v = int_arg(t, 1, 0, 254, "pattern number", log_)) pattern_.number = *v;
    else ok_ = false;
    if (t.size() > 3) log_.add("`pattern` takes a number and a quoted name");  // the name is a comment
}

void PatternBlock::report_no_end() {
    log_.add(pattern_.line, "pattern " + std::to_string(pattern_.number) + " has no `end`");
}

void PatternBlock::row(const Tokens& t) {
    size_t first = 0;
    // An optional leading row number (decimal) is checked against the row count.
    if (is_row_number(t[0].text)) {
        const int row = static_cast<int>(*parse_int(t[0].text));
        const int expected = static_cast<int>(pattern_.row_lines.size());
        if (row != expected) {
            log_.add("row number " + t[0].text + " where row " + std::to_string(expected) + " comes");
            ok_ = false;
        }
        first = 1;
    }
    std::vector<std::string> fields;
    for (size_t i = first; i < t.size(); ++i)
        if (t[i].text != "|") fields.push_back(t[i].text);
    pattern_.row_lines.push_back(log_.line());
    if (fields.size() != static_cast<size_t>(channels_) * 3) {
        log_.add("a row has " + std::to_string(channels_) + " cells of note, sample and effect (" +
                 std::to_string(channels_ * 3) + " fields); this one has " + std::to_string(fields.size()));
        ok_ = false;
        return;
    }
    for (int c = 0; c < channels_; ++c) {
        Cell cell;
        note(fields[c * 3], cell);
        sample(fields[c * 3 + 1], cell);
        effect(fields[c * 3 + 2], cell);
        pattern_.cells.push_back(cell);
    }
}

void PatternBlock::note(const std::string& field, Cell& cell) {
    if (is_empty_field(field, 3)) return;
    const auto n = parse_note(field);
    if (!n) {
        log_.add("bad note '" + field + "' (like C-2 or D#3, or --- for none)");
        ok_ = false;
    } else if (*n < 0 || *n >= note_count) {
        log_.add("note " + field + " is outside the three octaves C-1 to B-3");
        ok_ = false;
    } else {
        cell.period = static_cast<uint16_t>(note_period(*n));
    }
}

void PatternBlock::sample(const std::string& field, Cell& cell) {
    if (is_empty_field(field, 2) || field == "00") return;
    const auto v = field.size() == 2 ? parse_int(field) : std::nullopt;
    if (!v || *v < 1 || *v > sample_slots_) {
        log_.add("bad sample number '" + field + "' (01 to " + std::to_string(sample_slots_) + ", or .. for none)");
        ok_ = false;
    } else {
        cell.sample = static_cast<uint8_t>(*v);
    }
}

// A command and its parameter byte, as three hex digits; the player must play it.
void PatternBlock::effect(const std::string& field, Cell& cell) {
    if (is_empty_field(field, 3)) return;
    const int d0 = field.size() == 3 ? hex_digit(field[0]) : -1;
    const int d1 = field.size() == 3 ? hex_digit(field[1]) : -1;
    const int d2 = field.size() == 3 ? hex_digit(field[2]) : -1;
    if (d0 < 0 || d1 < 0 || d2 < 0) {
        log_.add("unknown effect '" + field + "' (a command 0-F and two hex digits, or ... for none)");
        ok_ = false;
    } else if (!player_plays(d0, d1 * 16 + d2)) {
        log_.add("effect " + field + ": " + effect_name(d0, d1 * 16 + d2) + " is not played by the player");
        ok_ = false;
    } else if (d0 == 0xD && (d1 > 9 || d2 > 9 || d1 * 10 + d2 > 63)) {
        log_.add("pattern break " + field + " names no row: the parameter is a decimal row 00 to 63");
        ok_ = false;
    } else {
        cell.effect = static_cast<uint8_t>(d0);
        cell.param = static_cast<uint8_t>(d1 * 16 + d2);
        if (d0 == 0xB) jumps_.push_back({log_.line(), cell.param});
    }
}

void PatternBlock::finish(std::map<int, Pattern>& patterns) {
    const int rows = static_cast<int>(pattern_.row_lines.size());
    if (rows != rows_per_pattern) {
        log_.add("pattern " + std::to_string(pattern_.number) + " has " + std::to_string(rows) +
                 " rows; a pattern has exactly 64");
        ok_ = false;
    }
    if (patterns.count(pattern_.number)) {
        log_.add(pattern_.line, "pattern " + std::to_string(pattern_.number) + " is defined twice");
        ok_ = false;
    }
    if (ok_) patterns[pattern_.number] = std::move(pattern_);
}

}  // namespace modc
