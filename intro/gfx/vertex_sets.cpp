// The wireframe's working vertex sets.
#include "vertex_sets.h"

constinit ModelSegment model_vertices[model_segment_count] = {};
constinit ModelSegment rotated_vertices[model_segment_count] = {};
constinit ModelSegment previous_vertices[model_segment_count] = {};
