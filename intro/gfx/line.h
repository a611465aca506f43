// One-pixel lines in intro.line_colour, Bresenham with integer error terms.
// Pixels right of column 319 are always dropped; with intro.clip_enabled
// set, so are pixels left of column 0 and above row 0 or below row 199.
// Without it the caller keeps every point at x >= 0 and 0 <= y <= 199.
#pragma once
#include <stdint.h>

#include "frame.h"

// The ends of the next line, set by the caller; draw_line leaves them.
extern int16_t line_x0;
extern int16_t line_y0;
extern int16_t line_x1;
extern int16_t line_y1;

// Draws from (line_x0, line_y0) to (line_x1, line_y1), both ends included:
// the points of a walk of max(|dx|, |dy|) + 1 steps that lie on the frame.
// With clipping the walk starts and ends where it is on the frame, so a long
// line mostly off it costs no more than its visible part. The pixels chosen
// depend on the direction, and the same ends in the same order always give
// the same pixels (the wireframe erases by drawing again).
void draw_line(Frame target);

// The walk draw_line takes for the current ends and clipping; false when it
// sets no pixel.
bool line_walk(FarWalk& walk);
