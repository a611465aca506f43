// Reads a `pattern` block: its rows, cell by cell (note, sample, effect),
// checked at its `end` and filed as a pattern.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "song.h"
#include "song_tokens.h"

namespace modc {

class PatternBlock {
public:
    explicit PatternBlock(ErrorLog& log) : log_(log) {}

    // The `pattern NUMBER "name"` line, in the song's layout.
    void begin(const Tokens& t, const LayoutInfo& layout);
    // A row: an optional row number, then a note, sample and effect per channel.
    void row(const Tokens& t);
    // At `end`: the pattern checked, and filed under its number unless it has
    // an error or the number is taken.
    void finish(std::map<int, Pattern>& patterns);
    // The block ended without its `end`.
    void report_no_end();

    // Every position jump read, for the check of its target against the order list.
    struct Jump {
        int line;
        int target;
    };
    const std::vector<Jump>& jumps() const { return jumps_; }

private:
    void note(const std::string& field, Cell& cell);
    void sample(const std::string& field, Cell& cell);
    void effect(const std::string& field, Cell& cell);

    ErrorLog& log_;
    Pattern pattern_;
    bool ok_ = true;
    int channels_ = 4;
    int sample_slots_ = 31;
    std::vector<Jump> jumps_;
};

}  // namespace modc
