#include "line.h"

#include "../scenes/intro_state.h"

constinit int16_t line_x0 = 0;
constinit int16_t line_y0 = 0;
constinit int16_t line_x1 = 0;
constinit int16_t line_y1 = 0;

namespace {
// One of the two moves, with its error increment and its change of offset.
struct Move {
    int16_t x;
    int16_t y;
    uint16_t offset;
    int16_t error;
};

struct Walk {
    int16_t x;
    int16_t y;
    uint16_t offset;  // 320 * y + x, modulo 64 KB: right wherever a pixel is stored
    int16_t error;
    uint16_t count;
    Move flat;   // taken while the error is negative
    Move steep;  // taken otherwise: one step on both axes
};

// The clip test is fixed per line, so each strength gets its own loop.
template <bool full_clip>
void walk(Walk w, Frame target, uint8_t colour) {
    for (uint16_t n = w.count; n != 0; --n) {
        bool shown = full_clip ? static_cast<uint16_t>(w.x) < frame_width && static_cast<uint16_t>(w.y) < frame_height
                               : w.x < frame_width;
        if (shown) target.put(w.offset, colour);
        const Move& m = w.error < 0 ? w.flat : w.steep;
        w.error = static_cast<int16_t>(w.error + m.error);
        w.x = static_cast<int16_t>(w.x + m.x);
        w.y = static_cast<int16_t>(w.y + m.y);
        w.offset = static_cast<uint16_t>(w.offset + m.offset);
    }
}

int16_t magnitude(int16_t v) { return v < 0 ? static_cast<int16_t>(-v) : v; }

uint16_t offset_of(int16_t x, int16_t y) { return static_cast<uint16_t>(y * frame_width + x); }
}  // namespace

void draw_line(Frame target) {
    int16_t dx = magnitude(static_cast<int16_t>(line_x1 - line_x0));
    int16_t dy = magnitude(static_cast<int16_t>(line_y1 - line_y0));
    Walk w{};
    if (dx >= dy) {  // equal distances count as x-major
        w.count = static_cast<uint16_t>(dx + 1);
        w.error = static_cast<int16_t>(2 * dy - dx);
        w.flat = {1, 0, 0, static_cast<int16_t>(2 * dy)};
        w.steep = {1, 1, 0, static_cast<int16_t>(2 * (dy - dx))};
    } else {
        w.count = static_cast<uint16_t>(dy + 1);
        w.error = static_cast<int16_t>(2 * dx - dy);
        w.flat = {0, 1, 0, static_cast<int16_t>(2 * dx)};
        w.steep = {1, 1, 0, static_cast<int16_t>(2 * (dx - dy))};
    }
    if (line_x0 > line_x1) {
        w.flat.x = static_cast<int16_t>(-w.flat.x);
        w.steep.x = static_cast<int16_t>(-w.steep.x);
    }
    if (line_y0 > line_y1) {
        w.flat.y = static_cast<int16_t>(-w.flat.y);
        w.steep.y = static_cast<int16_t>(-w.steep.y);
    }
    w.flat.offset = offset_of(w.flat.x, w.flat.y);
    w.steep.offset = offset_of(w.steep.x, w.steep.y);
    w.x = line_x0;
    w.y = line_y0;
    w.offset = offset_of(line_x0, line_y0);
    if (intro.clip_enabled) walk<true>(w, target, intro.line_colour);
    else walk<false>(w, target, intro.line_colour);
}
