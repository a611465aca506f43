// What the launcher says when it finds no display to open its window on:
// the display it was given and could not open, or that it was given none.
#pragma once
#include <string>

// From the environment's DISPLAY and WAYLAND_DISPLAY (null when unset).
std::string no_display_line(const char* x_display, const char* wayland_display);
