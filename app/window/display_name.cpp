// The line that names the display the window could not open.
#include "display_name.h"

namespace {
bool given(const char* name) { return name && *name; }
}  // namespace

std::string no_display_line(const char* x_display, const char* wayland_display) {
    if (given(x_display)) return std::string("cannot open display ") + x_display;
    if (given(wayland_display)) return std::string("cannot open the Wayland display ") + wayland_display;
    return "no display to open a window on: DISPLAY is not set (the recorder runs without one)";
}
