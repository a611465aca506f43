#include "shapes.h"

#include "../data/shape_outline.h"
#include "../data/shape_positions.h"
#include "line.h"
#include "projection.h"

void draw_shapes(Frame target) {
    for (const ShapePosition& at : shape_positions) {
        int16_t depth = at.z;
        for (const OutlineSegment& side : shape_outline) {
            ScreenPoint from = project_shape_point(side.x0, side.y0, depth);
            depth = static_cast<int16_t>(depth + shape_side_depth);
            ScreenPoint to = project_shape_point(side.x1, side.y1, depth);
            line_x0 = static_cast<int16_t>(from.x + at.x);
            line_y0 = static_cast<int16_t>(from.y + at.y);
            line_x1 = static_cast<int16_t>(to.x + at.x);
            line_y1 = static_cast<int16_t>(to.y + at.y);
            draw_line(target);
        }
    }
}
