// The ten flying shapes, all centred on the screen, their first corners 250
// units of depth apart (z = 100 + 250 i), so that their spirals join. The
// flying shapes scene moves the depths in place.
#pragma once
#include "../gfx/model.h"

extern ShapePosition shape_positions[shape_count];
