// Palette entries handed out one per distinct colour.
#include "palette_builder.h"

#include <stdexcept>

uint8_t PaletteBuilder::entry(DacColour colour) {
    const auto key = std::make_tuple(int(colour.r), int(colour.g), int(colour.b));
    if (auto found = entries_.find(key); found != entries_.end()) return found->second;
    while (next_ < 256 && reserved_(next_)) ++next_;
    if (next_ >= 256) throw std::runtime_error("palette full");
    palette_[size_t(next_)] = colour;
    entries_[key] = uint8_t(next_);
    return uint8_t(next_++);
}
