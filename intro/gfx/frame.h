// A Frame is 320 x 200 palette indices in one segment, pixel (x, y) at
// offset 320 * y + x: the visible mode 13h screen or the off-screen frame.
// Every access goes through the platform's far memory calls.
#pragma once
#include <stdint.h>

#include "platform/chips/vga.h"
#include "platform/dos_services.h"
#include "platform/far_memory.h"

constexpr int frame_width = 320;
constexpr int frame_height = 200;
constexpr uint16_t frame_bytes = 64000;

struct Frame {
    uint16_t segment;

    void put(uint16_t offset, uint8_t value) const { far_poke8(segment, offset, value); }
    uint8_t get(uint16_t offset) const { return far_peek8(segment, offset); }
    void fill(uint16_t offset, uint8_t value, uint16_t count) const { far_fill(segment, offset, value, count); }
    void fill(uint8_t value) const { far_fill(segment, 0, value, frame_bytes); }
    void copy_from(Frame from) const { far_copy(segment, 0, from.segment, 0, frame_bytes); }
    void walk(const FarWalk& w, uint8_t value) const { far_walk8(segment, w, value); }
};

constexpr Frame screen_frame{vga::video_segment};

// The off-screen frame lies in the 64 KB just above the program's own
// segment, which the program keeps when it starts.
inline Frame offscreen_frame() { return Frame{static_cast<uint16_t>(program_segment() + 0x1000)}; }

// The off-screen frame starts out all colour 0Fh; the intro calls this once,
// before anything else.
void prepare_offscreen_frame();

constexpr int palette_entries = 256;
constexpr int palette_bytes = 3 * palette_entries;

// Red, green, blue per entry: 6-bit components as the DAC takes them...
struct DacPalette {
    uint8_t bytes[palette_bytes];
};
// ...and 8-bit ones as pictures store them (DAC form = each byte >> 2).
struct PicturePalette {
    uint8_t bytes[palette_bytes];
};

// The palette of the picture decoded last, in DAC form.
extern DacPalette palette_buffer;
