// Palette writes the scenes make themselves, on top of the DAC's.
#pragma once
#include <stdint.h>

#include "intro/gfx/dac.h"

inline void write_dac_colour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    const uint8_t rgb[3] = {red, green, blue};
    write_dac_entries(index, 1, rgb);
}

// A quarter of the components at a time from a block of zeros, each
// quarter by one string instruction: the interference's set-up must fit in
// one refresh on a slow machine.
inline void write_black_palette() {
    static const uint8_t black[3 * 256 / 4] = {};
    dac_write_start(0);
    for (int quarter = 0; quarter < 4; ++quarter) port_out8_bytes(vga::dac_data, black, sizeof black);
}
