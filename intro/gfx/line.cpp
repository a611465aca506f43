// One-pixel lines by Bresenham's walk, with and without clipping.
#include "line.h"

#include "../scenes/intro_state.h"

constinit int16_t line_x0 = 0;
constinit int16_t line_y0 = 0;
constinit int16_t line_x1 = 0;
constinit int16_t line_y1 = 0;

namespace {
// A line's whole walk: max(|dx|, |dy|) + 1 steps along the major axis from
// (x, y), of which those taken while the error is not negative also step
// along the minor axis.
struct Course {
    int16_t x;
    int16_t y;
    int16_t end_x;
    int16_t end_y;
    int16_t step_x;  // -1 or 1
    int16_t step_y;  // -1 or 1
    int16_t major;   // the larger distance
    int16_t minor;
    bool x_major;
};

// The points a walk may set, bounds included.
struct Area {
    int32_t left;
    int32_t right;
    int32_t top;
    int32_t bottom;
};

constexpr Area whole_frame{0, frame_width - 1, 0, frame_height - 1};
// Without clipping only the right edge cuts; the caller keeps the rest on the frame.
constexpr Area left_of_right_edge{-32768, frame_width - 1, -32768, 32767};

// A walk is straight: with both ends shown, so is every point.
bool shown(int16_t x, int16_t y, bool clip) {
    if (clip) return static_cast<uint16_t>(x) < frame_width && static_cast<uint16_t>(y) < frame_height;
    return x < frame_width;
}

struct Steps {
    int32_t first;
    int32_t last;
};

// The steps 0..last at which start + step * k lies in lowest..highest.
Steps steps_inside(int32_t start, int32_t step, int32_t lowest, int32_t highest, int32_t last) {
    int32_t low = step > 0 ? lowest - start : start - highest;
    int32_t high = step > 0 ? highest - start : start - lowest;
    return {low > 0 ? low : 0, high < last ? high : last};
}

// After k steps a walk has moved (2 minor k + major) / (2 major) times
// along its minor axis; this is the first step by which it has moved `moves` times.
int32_t first_step_with(int32_t moves, int32_t minor, int32_t major) {
    if (moves <= 0) return 0;
    if (minor == 0) return major + 1;
    return (2 * major * moves - major + 2 * minor - 1) / (2 * minor);
}

// The part of the walk whose points lie in the area, started in the state
// the whole walk reaches there: the same pixels as testing every step, for
// the work of the drawn ones only. False when no point lies in the area.
// Out of line: the lines wholly shown, most of them, skip its work.
[[gnu::noinline]] bool cut_walk(const Course& c, const Area& area, FarWalk& walk) {
    // Both ends beyond the same edge: nothing to cut, as for most of the flying shapes' far sides.
    if ((c.x < area.left && c.end_x < area.left) || (c.x > area.right && c.end_x > area.right) ||
        (c.y < area.top && c.end_y < area.top) || (c.y > area.bottom && c.end_y > area.bottom))
        return false;
    int32_t major_start = c.x_major ? c.x : c.y, minor_start = c.x_major ? c.y : c.x;
    int32_t major_step = c.x_major ? c.step_x : c.step_y, minor_step = c.x_major ? c.step_y : c.step_x;
    Steps along = c.x_major ? steps_inside(major_start, major_step, area.left, area.right, c.major)
                            : steps_inside(major_start, major_step, area.top, area.bottom, c.major);
    Steps across = c.x_major ? steps_inside(minor_start, minor_step, area.top, area.bottom, c.minor)
                             : steps_inside(minor_start, minor_step, area.left, area.right, c.minor);
    if (along.first > along.last || across.first > across.last) return false;
    int32_t first = first_step_with(across.first, c.minor, c.major);
    int32_t last = first_step_with(across.last + 1, c.minor, c.major) - 1;
    if (first < along.first) first = along.first;
    if (last > along.last) last = along.last;
    if (first > last) return false;

    int32_t moves = c.major == 0 ? 0 : (2 * c.minor * first + c.major) / (2 * c.major);
    int32_t a = major_start + major_step * first, b = minor_start + minor_step * moves;
    int32_t x = c.x_major ? a : b, y = c.x_major ? b : a;
    walk.offset = static_cast<uint16_t>(y * frame_width + x);  // modulo 64 KB: right wherever a pixel is stored
    walk.count = static_cast<uint16_t>(last - first + 1);
    walk.error = static_cast<int16_t>(2 * c.minor * (first + 1) - c.major - 2 * c.major * moves);
    return true;
}

int16_t magnitude(int16_t v) { return v < 0 ? static_cast<int16_t>(-v) : v; }
}  // namespace

bool line_walk(FarWalk& walk) {
    Course c{};
    c.x = line_x0;
    c.y = line_y0;
    c.end_x = line_x1;
    c.end_y = line_y1;
    int16_t dx = magnitude(static_cast<int16_t>(line_x1 - line_x0));
    int16_t dy = magnitude(static_cast<int16_t>(line_y1 - line_y0));
    c.step_x = line_x0 > line_x1 ? -1 : 1;
    c.step_y = line_y0 > line_y1 ? -1 : 1;
    c.x_major = dx >= dy;  // equal distances count as x-major
    c.major = c.x_major ? dx : dy;
    c.minor = c.x_major ? dy : dx;
    walk.along_error = static_cast<int16_t>(2 * c.minor);
    walk.both_error = static_cast<int16_t>(2 * (c.minor - c.major));
    const int16_t row_step = c.step_y > 0 ? frame_width : -frame_width;
    walk.along_step = c.x_major ? c.step_x : row_step;
    walk.both_step = static_cast<int16_t>(c.step_x + row_step);
    bool clip = intro.clip_enabled != 0;
    if (shown(c.x, c.y, clip) && shown(c.end_x, c.end_y, clip)) {  // the whole walk, as most lines are
        walk.offset = static_cast<uint16_t>(c.y * frame_width + c.x);
        walk.count = static_cast<uint16_t>(c.major + 1);
        walk.error = static_cast<int16_t>(2 * c.minor - c.major);
        return true;
    }
    return cut_walk(c, clip ? whole_frame : left_of_right_edge, walk);
}

void draw_line(Frame target) {
    FarWalk walk;
    if (line_walk(walk)) target.walk(walk, intro.line_colour);
}
