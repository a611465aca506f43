// Where the beam of the virtual PC's VGA is at a given time, worked out from
// its 800 x 449 dot frame: blanking starts at dot 640 of lines 0..399, and
// the vertical blanking after line 399 is one interval.
#pragma once
#include <cstdint>

#include "platform/host/virtual_pc.h"

namespace display_timing {
constexpr int64_t dots_per_line = 800;
constexpr int64_t dots_per_frame = 800 * 449;
constexpr int64_t blanking_column = 640;
constexpr int64_t displayed_lines = 400;
constexpr double frame_ns = dots_per_frame * 40000.0 / 1007;
constexpr double line_ns = dots_per_line * 40000.0 / 1007;

// The dot being sent at time t.
inline int64_t dot_at(Nanoseconds t) { return ((t + 1) * 1007 - 1) / 40000; }

// Blanking intervals begun at or before time t.
inline int64_t blanking_starts_by(Nanoseconds t) {
    int64_t d = dot_at(t);
    int64_t in_frame = d % dots_per_frame;
    int64_t here = 0;
    if (in_frame >= blanking_column) {
        int64_t line = (in_frame - blanking_column) / dots_per_line;
        here = (line < displayed_lines ? line : displayed_lines - 1) + 1;
    }
    return d / dots_per_frame * displayed_lines + here;
}

// Dots since the latest blanking start (large inside the vertical blanking).
inline int64_t dots_since_blanking_start(Nanoseconds t) {
    int64_t in_frame = dot_at(t) % dots_per_frame;
    if (in_frame < blanking_column) return in_frame + 49 * dots_per_line + dots_per_line - blanking_column;
    int64_t line = (in_frame - blanking_column) / dots_per_line;
    if (line >= displayed_lines) line = displayed_lines - 1;
    return in_frame - (line * dots_per_line + blanking_column);
}
}  // namespace display_timing
