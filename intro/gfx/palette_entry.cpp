// One DAC entry written from the intro's colour fields.
#include "palette_entry.h"

#include "../scenes/intro_state.h"
#include "dac.h"

void set_palette_entry() {
    dac_write_start(intro.palette_index);
    dac_write(intro.colour_red);
    dac_write(intro.colour_green);
    dac_write(intro.colour_blue);
}
