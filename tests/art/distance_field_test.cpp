// The art tool's distance field: straight and diagonal distances, and a round pen.
#include <gtest/gtest.h>

#include <cmath>

#include "distance_field.h"

namespace {

TEST(DistanceField, MeasuresStraightAndDiagonalDistances) {
    const int w = 7, h = 5;
    std::vector<uint8_t> grid(size_t(w) * h, 0);
    grid[2 * w + 1] = 1;  // one target cell at (1, 2)
    const std::vector<float> d = distance_to(grid, w, h, 1);
    EXPECT_FLOAT_EQ(d[2 * w + 1], 0.0f);
    EXPECT_FLOAT_EQ(d[2 * w + 6], 5.0f);
    // From (1, 2) to (4, 0) is 3 across and 2 up: the root of 9 + 4.
    EXPECT_NEAR(d[0 * w + 4], std::sqrt(13.0f), 1e-5);
    EXPECT_NEAR(d[4 * w + 0], std::sqrt(5.0f), 1e-5);
}

TEST(DistanceField, ErodeAndDilateUseARoundPen) {
    const int w = 9, h = 9;
    std::vector<uint8_t> dot(size_t(w) * h, 0);
    dot[4 * w + 4] = 1;
    const auto grown = dilate(dot, w, h, 2.0f);
    EXPECT_EQ(grown[4 * w + 6], 1);  // distance 2
    EXPECT_EQ(grown[6 * w + 6], 0);  // distance 2.83
    EXPECT_EQ(erode(grown, w, h, 1.0f)[4 * w + 4], 1);
    // Its neighbour (7, 4), at distance 3 from the dot, is not set in grown.
    EXPECT_EQ(erode(grown, w, h, 1.0f)[4 * w + 6], 0);  // was on the edge
}

}  // namespace
