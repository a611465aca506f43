// The wireframe's start shape and one morph target: a three-dimensional
// star. Segments 32..50 sit collapsed at its right tip, (50, 0, 0), from
// where they grow out during a morph to the emblem.
#pragma once
#include "../gfx/model.h"

extern const ModelSegment star_shape[model_segment_count];
