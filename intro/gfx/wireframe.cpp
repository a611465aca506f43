// The wireframe drawn in colour 1 and erased in colour 0 a frame later.
#include "wireframe.h"

#include "../scenes/intro_state.h"
#include "line.h"
#include "projection.h"

namespace {
// The last drawing, its input and the walks its lines took. Each object is
// drawn twice, in colour 1 and in the next frame in colour 0 to erase it:
// the second time, with the same vertices at the same place, replays the
// walks instead of projecting and measuring every line again.
struct Drawing {
    bool valid;
    uint8_t clip_enabled;
    int16_t centre_x;
    int16_t centre_y;
    ModelSegment vertices[model_segment_count];
    FarWalk walks[model_segment_count];
    bool shown[model_segment_count];
    int16_t last_ends[4];  // line_x0, line_y0, line_x1, line_y1 as the last line left them
};
Drawing last{};

bool same_vertices(const ModelSegment* a, const ModelSegment* b) {
    for (int i = 0; i < model_segment_count; ++i) {
        const ModelSegment& p = a[i];
        const ModelSegment& q = b[i];
        if (p.a.x != q.a.x || p.a.y != q.a.y || p.a.z != q.a.z || p.b.x != q.b.x || p.b.y != q.b.y ||
            p.b.z != q.b.z)
            return false;
    }
    return true;
}

bool drawn_last(const ModelSegment* vertex_set) {
    return last.valid && last.clip_enabled == intro.clip_enabled && last.centre_x == intro.centre_x &&
           last.centre_y == intro.centre_y && same_vertices(vertex_set, last.vertices);
}

void replay(Frame target) {
    for (int i = 0; i < model_segment_count; ++i)
        if (last.shown[i]) target.walk(last.walks[i], intro.line_colour);
    line_x0 = last.last_ends[0];
    line_y0 = last.last_ends[1];
    line_x1 = last.last_ends[2];
    line_y1 = last.last_ends[3];
}
}  // namespace

void draw_model(const ModelSegment* vertex_set, Frame target) {
    if (drawn_last(vertex_set)) return replay(target);
    for (int i = 0; i < model_segment_count; ++i) {
        const ModelSegment& s = vertex_set[i];
        ScreenPoint p0 = project_model_point(s.a.x, s.a.y, s.a.z);
        ScreenPoint p1 = project_model_point(s.b.x, s.b.y, s.b.z);
        line_x0 = static_cast<int16_t>(p0.x + intro.centre_x);
        line_y0 = static_cast<int16_t>(p0.y + intro.centre_y);
        line_x1 = static_cast<int16_t>(p1.x + intro.centre_x);
        line_y1 = static_cast<int16_t>(p1.y + intro.centre_y);
        last.shown[i] = line_walk(last.walks[i]);
        if (last.shown[i]) target.walk(last.walks[i], intro.line_colour);
        last.vertices[i] = s;
    }
    last.valid = true;
    last.clip_enabled = intro.clip_enabled;
    last.centre_x = intro.centre_x;
    last.centre_y = intro.centre_y;
    last.last_ends[0] = line_x0;
    last.last_ends[1] = line_y0;
    last.last_ends[2] = line_x1;
    last.last_ends[3] = line_y1;
}
