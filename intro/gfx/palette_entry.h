// Writes DAC entry intro.palette_index with intro.colour_red, colour_green
// and colour_blue, in that order.
#pragma once
void set_palette_entry();
