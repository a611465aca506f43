// The wireframe's working vertex sets, all zeros at load: the current
// (morphing) shape, this frame's rotation of it, and the last frame's,
// which is drawn again in colour 0 to erase it.
#pragma once
#include "model.h"

extern ModelSegment model_vertices[model_segment_count];
extern ModelSegment rotated_vertices[model_segment_count];
extern ModelSegment previous_vertices[model_segment_count];
