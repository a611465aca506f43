// The end scene unchanged, ending through the timed intro's report.
#include "frame_timing.h"
#include "platform/dos_services.h"

#define dos_terminate frame_timing_end
#include "intro/scenes/end_scene.cpp"
