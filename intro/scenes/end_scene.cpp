// The end scene: the end picture shown between two pauses in text mode.
#include "intro/data/end_picture.h"
#include "intro/gfx/frame.h"
#include "intro/gfx/dac.h"
#include "scene_palette.h"
#include "intro/gfx/picture_codec.h"
#include "intro/gfx/pacing.h"
#include "intro/gfx/retrace.h"
#include "platform/bios_video.h"
#include "platform/dos_services.h"
#include "scenes.h"

// A pause in text mode, the end picture at full brightness at once, a hold,
// and back to text mode: the launcher takes over from here.
void end_scene() {
    bios_set_video_mode(video_mode::text_80x25);
    for (int i = 0; i < 2; ++i) delay_loop();
    bios_set_video_mode(video_mode::graphics_320x200);
    decode_picture(end_picture, screen_frame);
    write_dac_entries(0, 256, palette_buffer.bytes);
    for (int i = 0; i < 10; ++i) delay_loop();
    bios_set_video_mode(video_mode::text_80x25);
    dos_terminate(0);
}
