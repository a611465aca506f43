// The flying shapes: the pentagonal spiral's sides projected and drawn.
#include "shapes.h"

#include "../data/shape_outline.h"
#include "../data/shape_positions.h"
#include "../scenes/intro_state.h"
#include "line.h"
#include "projection.h"

namespace {
// The walks of one shape's sides at one place, those that set pixels.
struct PlacedShape {
    bool valid;
    uint8_t clip_enabled;
    ShapePosition at;
    uint8_t walk_count;
    FarWalk walks[shape_outline_sides];
};

// The shapes fly through the same 50 depths over and over (every 50 from
// 100 to 2550), each in a slot of its own: a frame then costs its stores
// and little more. Another place takes the slot over.
constexpr uint16_t kept_places = 50;
PlacedShape kept[kept_places];

// The walks of the last drawing, for erase_shapes.
FarWalk drawn[shape_count * shape_outline_sides];
uint8_t drawn_count = 0;

bool same_place(const ShapePosition& a, const ShapePosition& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

const PlacedShape& shape_at(const ShapePosition& at) {
    PlacedShape& p = kept[static_cast<uint16_t>(at.z / shape_side_depth) % kept_places];
    if (p.valid && p.clip_enabled == intro.clip_enabled && same_place(p.at, at)) return p;
    p.walk_count = 0;
    int16_t depth = at.z;
    for (const OutlineSegment& side : shape_outline) {
        ScreenPoint from = project_shape_point(side.x0, side.y0, depth);
        depth = static_cast<int16_t>(depth + shape_side_depth);
        ScreenPoint to = project_shape_point(side.x1, side.y1, depth);
        line_x0 = static_cast<int16_t>(from.x + at.x);
        line_y0 = static_cast<int16_t>(from.y + at.y);
        line_x1 = static_cast<int16_t>(to.x + at.x);
        line_y1 = static_cast<int16_t>(to.y + at.y);
        if (line_walk(p.walks[p.walk_count])) ++p.walk_count;
    }
    p.valid = true;
    p.clip_enabled = intro.clip_enabled;
    p.at = at;
    return p;
}
}  // namespace

void draw_shapes(Frame target) {
    drawn_count = 0;
    for (const ShapePosition& at : shape_positions) {
        const PlacedShape& shape = shape_at(at);
        for (uint8_t i = 0; i < shape.walk_count; ++i) {
            target.walk(shape.walks[i], intro.line_colour);
            drawn[drawn_count++] = shape.walks[i];
        }
    }
}

void erase_shapes(Frame target, uint8_t ground) {
    for (uint8_t i = 0; i < drawn_count; ++i) target.walk(drawn[i], ground);
    drawn_count = 0;
}
