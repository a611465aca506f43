// A mild perspective: x' = x (D - z) / (D - 1), y' likewise, with a 32-bit
// product and a division that truncates towards zero. The scale is 1 at
// z = 1 and linear in z, not a division by depth.
#pragma once
#include <stdint.h>

struct ScreenPoint {
    int16_t x;
    int16_t y;
};

constexpr int32_t model_projection_depth = 850;  // the wireframe: 0.94..1.06 over its depth
constexpr int32_t shape_projection_depth = 250;  // the flying shapes: 0 at z = 250, mirrored beyond

ScreenPoint project_model_point(int16_t x, int16_t y, int16_t z);
ScreenPoint project_shape_point(int16_t x, int16_t y, int16_t z);
