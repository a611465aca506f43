#pragma once
// Palette writes the scenes make themselves, on top of the DAC's.
#include <stdint.h>

#include "intro/gfx/dac.h"

inline void write_dac_colour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    const uint8_t rgb[3] = {red, green, blue};
    write_dac_entries(index, 1, rgb);
}

inline void write_black_palette() {
    dac_write_start(0);
    for (int i = 0; i < 3 * 256; ++i) dac_write(0);
}
