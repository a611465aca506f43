#pragma once
// BIOS video service (interrupt 10h), set video mode.
#include <stdint.h>

namespace video_mode {
constexpr uint8_t text_80x25 = 0x03;
constexpr uint8_t graphics_320x200 = 0x13;
}  // namespace video_mode

void bios_set_video_mode(uint8_t mode);

#if defined(PLATFORM_DOS)
#include "dos/bios_video_inline.h"
#endif
