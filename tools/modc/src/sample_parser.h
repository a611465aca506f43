// Reads a `sample` block: its settings and layers, checked at its `end` and
// filed as a recipe.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "diagnostics.h"
#include "song.h"
#include "song_tokens.h"
#include "song_values.h"

namespace modc {

class SampleBlock {
public:
    explicit SampleBlock(ErrorLog& log) : log_(log) {}

    // The `sample NUMBER "name"` line, in a layout of `slots` samples.
    void begin(const Tokens& t, int slots);
    // A line inside the block.
    void statement(const Tokens& t);
    // At `end`: the sample checked, and filed under its number unless it has
    // an error or the number is taken.
    void finish(std::map<int, SampleRecipe>& samples);
    // The block ended without its `end`.
    void report_no_end();

private:
    void setting(const std::string& head, const Tokens& t);
    void post_step(const std::string& head, const Tokens& t);
    bool one_value(const Tokens& t);
    bool filter_arguments(const Tokens& t, Filter& f);
    bool check_sizes();

    ErrorLog& log_;
    SampleRecipe sample_;
    // As written; in bytes once the sample's rate is known, at its end.
    std::optional<Quantity> length_, loop_start_, loop_length_, xfade_;
};

}  // namespace modc
