// The palette a picture is built with.
#pragma once
#include <functional>
#include <map>
#include <tuple>

#include "indexed_image.h"

// Hands out palette entries for the colours a picture asks for, one entry per distinct
// colour, skipping entries that are kept for other uses.
class PaletteBuilder {
public:
    explicit PaletteBuilder(std::function<bool(int)> reserved) : reserved_(std::move(reserved)) {}

    // The entry holding this colour, taking the next free one the first time it is asked for.
    uint8_t entry(DacColour colour);

    const DacPalette& palette() const { return palette_; }
    DacPalette& palette() { return palette_; }

private:
    std::function<bool(int)> reserved_;
    DacPalette palette_{};
    std::map<std::tuple<int, int, int>, uint8_t> entries_;
    int next_ = 0;
};
