// The window's X connection, where the window is one of X's: a window
// destroyed from outside (xdotool's windowclose, a window manager that takes
// it down) is taken as the window's close instead of the X error that ends
// the process, and a connection that breaks (the X server gone, the client
// killed by xkill) ends the process with one line and status 1.
#pragma once
#include <SDL.h>

// Starts watching `window`; nothing on other video drivers.
void watch_x_connection(SDL_Window* window);
// Whether the window is gone: destroyed, or an error said so.
bool x_window_lost();
// Looks at one event for the window's destruction (SDL passes X's own
// events on as SDL_SYSWMEVENT once watch_x_connection asked for them).
void look_at_x_event(const SDL_Event& event);
