// The plasma's low-resolution mode: mode 13h unchained, byte addressed, every
// row shown on seven scan lines, so a row is 80 cells of 4 equal pixels.
// Both plasma pages (offsets 0 and 16000) are cleared to colour 0.
#pragma once
#include <stdint.h>

void enter_plasma_mode();

constexpr uint16_t plasma_mode_cleared_bytes = 32000;
