#include "wireframe.h"

#include "../scenes/intro_state.h"
#include "line.h"
#include "projection.h"

void draw_model(const ModelSegment* vertex_set, Frame target) {
    for (int i = 0; i < model_segment_count; ++i) {
        const ModelSegment& s = vertex_set[i];
        ScreenPoint p0 = project_model_point(s.a.x, s.a.y, s.a.z);
        ScreenPoint p1 = project_model_point(s.b.x, s.b.y, s.b.z);
        line_x0 = static_cast<int16_t>(p0.x + intro.centre_x);
        line_y0 = static_cast<int16_t>(p0.y + intro.centre_y);
        line_x1 = static_cast<int16_t>(p1.x + intro.centre_x);
        line_y1 = static_cast<int16_t>(p1.y + intro.centre_y);
        draw_line(target);
    }
}
