// Draws the 51 segments of a vertex set, each projected with
// project_model_point and moved by (intro.centre_x, intro.centre_y), first
// end to second, with the current line colour and clipping.
#pragma once
#include "frame.h"
#include "model.h"

void draw_model(const ModelSegment* vertex_set, Frame target);
