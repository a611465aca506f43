// The flying shapes' pentagon, side by side.
#include "shape_outline.h"

constinit const OutlineSegment shape_outline[shape_outline_sides] = {
    {0, -50, 45, -15}, {45, -15, 30, 40}, {30, 40, -30, 40}, {-30, 40, -45, -15}, {-45, -15, 0, -50},
};
