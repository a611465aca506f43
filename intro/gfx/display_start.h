// Writes intro.display_start to the CRTC's start address, high byte first.
// The CRTC takes the new start over at the next vertical retrace.
#pragma once
void set_display_start();
