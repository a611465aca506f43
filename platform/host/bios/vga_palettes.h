#pragma once
// The BIOS's colour tables: the palettes it loads into the DAC, and the
// text attributes' colours.
#include <array>
#include <cstdint>

// The palettes the BIOS loads into the DAC, 6-bit red, green, blue.
using DacTable = std::array<uint8_t, 256 * 3>;

// Mode 13h: 16 CGA colours, 16 greys, nine 24-colour hue wheels, 8 black.
const DacTable& default_256_colour_palette();
// Text modes: the 64 EGA colours in entries 0..63, the rest black.
const DacTable& text_mode_palette();
// Text attribute colour 0..15 to the DAC entry the attribute controller picks.
uint8_t text_colour_entry(uint8_t colour);
