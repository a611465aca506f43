#pragma once
// The BIOS's 8x8 character cells for graphics modes: 8 rows of 8 pixels,
// bit 7 the leftmost. Characters without a drawing are blank.
#include <cstdint>

const uint8_t* teletype_glyph(uint8_t character);
