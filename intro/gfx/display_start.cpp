// The CRTC's start address set from intro.display_start.
#include "display_start.h"

#include "../scenes/intro_state.h"
#include "vga_registers.h"

void set_display_start() {
    crtc_write(vga::display_start_high, static_cast<uint8_t>(intro.display_start >> 8));
    crtc_write(vga::display_start_low, static_cast<uint8_t>(intro.display_start));
}
