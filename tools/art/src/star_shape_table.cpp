// The intro's star shape, as the art tool pairs the emblem with it.
#include "star_shape_table.h"

#include "intro/data/star_shape.h"

// The intro's own table, so that the emblem is paired with the star it morphs from.
const std::vector<SourceSegment>& star_segments() {
    static const std::vector<SourceSegment> star = [] {
        std::vector<SourceSegment> s;
        for (const ModelSegment& m : star_shape) s.push_back({{m.a.x, m.a.y, m.a.z}, {m.b.x, m.b.y, m.b.z}});
        return s;
    }();
    return star;
}
