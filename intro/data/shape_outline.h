// The flying shapes' closed pentagon, side by side, in model units.
#pragma once
#include "../gfx/model.h"

extern const OutlineSegment shape_outline[shape_outline_sides];
