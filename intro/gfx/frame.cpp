// The palette buffer, and the off-screen frame made ready in white.
#include "frame.h"

constinit DacPalette palette_buffer{};

void prepare_offscreen_frame() { offscreen_frame().fill(0x0F); }
