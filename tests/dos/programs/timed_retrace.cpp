// The intro's retrace wait unchanged, under another name, and the timed one
// in front of it.
#define wait_retrace wait_retrace_untimed
#include "intro/gfx/retrace.cpp"
#undef wait_retrace

#include "frame_timing.h"

void wait_retrace() {
    retrace_wait_entered();
    wait_retrace_untimed();
    retrace_wait_returned();
}
