#include "platform/bios_video.h"
#include "platform/dos_services.h"
#include "scenes.h"

// Filled in with the end picture; for now it only returns to text mode.
void end_scene() {
    bios_set_video_mode(video_mode::text_80x25);
    dos_terminate(0);
}
