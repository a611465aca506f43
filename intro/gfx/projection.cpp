// The wireframe's mild perspective, in integers.
#include "projection.h"

namespace {
template <int32_t depth>
ScreenPoint project(int16_t x, int16_t y, int16_t z) {
    int32_t scale = depth - z;
    // Multiplied in 32 bits before dividing, which keeps the fraction's precision; the quotient
    // truncates toward zero.
    return {static_cast<int16_t>(x * scale / (depth - 1)), static_cast<int16_t>(y * scale / (depth - 1))};
}
}  // namespace

ScreenPoint project_model_point(int16_t x, int16_t y, int16_t z) {
    return project<model_projection_depth>(x, y, z);
}

ScreenPoint project_shape_point(int16_t x, int16_t y, int16_t z) {
    return project<shape_projection_depth>(x, y, z);
}
