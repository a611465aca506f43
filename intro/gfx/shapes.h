// Draws the ten flying shapes, each one turn of a pentagonal spiral: side k
// of a shape runs from depth z + 50 k to z + 50 (k + 1), projected with
// project_shape_point around the shape's (x, y). Current line colour and
// clipping; shape_positions and shape_outline are left as they are, the
// line ends are not.
#pragma once
#include "frame.h"

constexpr int16_t shape_side_depth = 50;

// The walks of a shape at a place it has been drawn at before are replayed,
// not worked out again: the same pixels, for the stores alone.
void draw_shapes(Frame target);

// Sets every pixel the last draw_shapes set to `ground`, and forgets that
// drawing: a frame that was all ground before it is all ground again, for
// the cost of the outlines instead of the whole frame.
void erase_shapes(Frame target, uint8_t ground);
