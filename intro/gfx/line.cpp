#include "line.h"

#include "../scenes/intro_state.h"

constinit int16_t line_x0 = 0;
constinit int16_t line_y0 = 0;
constinit int16_t line_x1 = 0;
constinit int16_t line_y1 = 0;

namespace {
// What a walk starts from. Of the two moves, the one taken while the error
// is negative steps along the major axis only; the other steps along both.
struct Walk {
    int16_t x;
    int16_t y;
    uint16_t offset;  // 320 * y + x, modulo 64 KB: right wherever a pixel is stored
    int16_t error;
    uint16_t count;
    int16_t along_error;  // error increment of the major-axis-only move
    int16_t both_error;   // error increment of the move on both axes
    int16_t step_x;       // -1 or 1
    int16_t step_y;       // -1 or 1
};

inline bool shown(int16_t x, int16_t y, bool full_clip) {
    if (full_clip) return static_cast<uint16_t>(x) < frame_width && static_cast<uint16_t>(y) < frame_height;
    return x < frame_width;
}

// One loop per major axis and clip strength, so that the per-pixel work is
// only the test, the store and the two steps.
template <bool x_major, bool full_clip>
void walk(Walk w, Frame target, uint8_t colour) {
    const int16_t row_step = static_cast<int16_t>(w.step_y * frame_width);
    int16_t x = w.x, y = w.y, error = w.error;
    uint16_t offset = w.offset;
    for (uint16_t n = w.count; n != 0; --n) {
        if (shown(x, y, full_clip)) target.put(offset, colour);
        bool both = error >= 0;
        error = static_cast<int16_t>(error + (both ? w.both_error : w.along_error));
        if (x_major || both) {
            x = static_cast<int16_t>(x + w.step_x);
            offset = static_cast<uint16_t>(offset + w.step_x);
        }
        if (!x_major || both) {
            y = static_cast<int16_t>(y + w.step_y);
            offset = static_cast<uint16_t>(offset + row_step);
        }
    }
}

int16_t magnitude(int16_t v) { return v < 0 ? static_cast<int16_t>(-v) : v; }
}  // namespace

void draw_line(Frame target) {
    int16_t dx = magnitude(static_cast<int16_t>(line_x1 - line_x0));
    int16_t dy = magnitude(static_cast<int16_t>(line_y1 - line_y0));
    bool x_major = dx >= dy;  // equal distances count as x-major
    Walk w{};
    w.x = line_x0;
    w.y = line_y0;
    w.offset = static_cast<uint16_t>(line_y0 * frame_width + line_x0);
    w.step_x = line_x0 > line_x1 ? -1 : 1;
    w.step_y = line_y0 > line_y1 ? -1 : 1;
    int16_t major = x_major ? dx : dy, minor = x_major ? dy : dx;
    w.count = static_cast<uint16_t>(major + 1);
    w.error = static_cast<int16_t>(2 * minor - major);
    w.along_error = static_cast<int16_t>(2 * minor);
    w.both_error = static_cast<int16_t>(2 * (minor - major));
    bool full_clip = intro.clip_enabled != 0;
    uint8_t colour = intro.line_colour;
    if (x_major) {
        if (full_clip) walk<true, true>(w, target, colour);
        else walk<true, false>(w, target, colour);
    } else {
        if (full_clip) walk<false, true>(w, target, colour);
        else walk<false, false>(w, target, colour);
    }
}
