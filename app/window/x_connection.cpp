// The window's X connection: a window or server lost from outside ends the run.
#include "x_connection.h"

#include <SDL_syswm.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "app/options/program_name.h"

namespace {
std::atomic<bool> window_lost{false};
Window watched = 0;
XErrorHandler earlier_handler = nullptr;

// Called by Xlib on the thread whose request failed. Requests to the
// window fail so once it was destroyed; to another window (the window
// manager's frame around it, gone with it or with the manager), they harm
// nothing of ours. Any other error goes where it went before.
int on_error(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        if (error->resourceid == watched) window_lost = true;
        return 0;
    }
    return earlier_handler ? earlier_handler(display, error) : 0;
}

// Xlib ends the process when this returns: it does not.
int on_connection_lost(Display* display) {
    const char* name = DisplayString(display);
    std::fflush(stdout);
    std::fprintf(stderr, "%s: lost the connection to the display %s\n", program_name().c_str(), name ? name : "");
    std::fflush(stderr);
    _exit(1);
}
}  // namespace

void watch_x_connection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    watched = info.info.x11.window;
    earlier_handler = XSetErrorHandler(on_error);
    XSetIOErrorHandler(on_connection_lost);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool x_window_lost() { return window_lost; }

void look_at_x_event(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == watched) window_lost = true;
}
