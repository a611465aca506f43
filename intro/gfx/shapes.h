#pragma once
// Draws the ten flying shapes, each one turn of a pentagonal spiral: side k
// of a shape runs from depth z + 50 k to z + 50 (k + 1), projected with
// project_shape_point around the shape's (x, y). Current line colour and
// clipping; shape_positions and shape_outline are left as they are.
#include "frame.h"

constexpr int16_t shape_side_depth = 50;

void draw_shapes(Frame target);
