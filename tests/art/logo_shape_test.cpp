// The stored emblem: flat, within its bounds, closed, and morphed from the star.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "logo_shape.h"
#include "segment_pairing.h"
#include "star_shape_table.h"

namespace {

std::tuple<int, int, int> key(const Vertex& v) { return {v.x, v.y, v.z}; }

SourceVertex source(const Vertex& v) { return {v.x, v.y, v.z}; }

TEST(LogoShape, LiesFlatWithinItsBounds) {
    for (int s = 0; s < model_segment_count; ++s) {
        for (const Vertex& v : {logo_shape[s].a, logo_shape[s].b}) {
            SCOPED_TRACE("segment " + std::to_string(s));
            EXPECT_EQ(v.z, 30);
            EXPECT_GE(v.x, -30);
            EXPECT_LE(v.x, 27);
            EXPECT_GE(v.y, -30);
            EXPECT_LE(v.y, 30);
        }
    }
}

TEST(LogoShape, OutlinesAreClosedAndEverySegmentHasLength) {
    std::map<std::tuple<int, int, int>, int> ends;
    std::set<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>> segments;
    for (int s = 0; s < model_segment_count; ++s) {
        const auto a = key(logo_shape[s].a), b = key(logo_shape[s].b);
        EXPECT_NE(a, b) << "segment " << s << " is a point";
        EXPECT_TRUE(segments.insert(std::minmax(a, b)).second) << "segment " << s << " is drawn twice";
        ++ends[a];
        ++ends[b];
    }
    for (const auto& [v, count] : ends)
        EXPECT_EQ(count % 2, 0) << "vertex (" << std::get<0>(v) << ", " << std::get<1>(v) << ") ends " << count
                                << " segments";
}

TEST(LogoShape, MorphFromTheStarStaysInRangeAndTakesEightyFrames) {
    // Each coordinate walks one step a frame, so the walk stays between the two shapes; both
    // must keep within -53..53 for the rotation's 8-bit products.
    std::vector<SourceSegment> logo;
    for (int s = 0; s < model_segment_count; ++s)
        logo.push_back({source(logo_shape[s].a), source(logo_shape[s].b)});
    for (const SourceSegment& s : logo)
        for (int c : {s.a.x, s.a.y, s.a.z, s.b.x, s.b.y, s.b.z}) EXPECT_LE(std::abs(c), 53);
    EXPECT_EQ(largest_coordinate_step(star_segments(), logo), 80);
}

TEST(LogoShape, TopOfTheStarBecomesTopOfTheEmblem) {
    // Star segments 3 and 7 run up from the centre to the top tip; their partners lie in the emblem's top half.
    for (int s : {3, 7}) {
        EXPECT_LT(logo_shape[s].a.y, 0) << "segment " << s;
        EXPECT_LT(logo_shape[s].b.y, 0) << "segment " << s;
    }
    // Star segments 5 and 29..30 run down to the bottom tip.
    for (int s : {5, 29, 30}) EXPECT_GT(logo_shape[s].a.y + logo_shape[s].b.y, 0) << "segment " << s;
}

}  // namespace
