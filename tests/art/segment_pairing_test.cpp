// The emblem's edges paired with the star's segments for the morph.
#include <gtest/gtest.h>

#include "segment_pairing.h"

namespace {

SourceSegment seg(int ax, int ay, int bx, int by) { return {{ax, ay, 0}, {bx, by, 0}}; }

TEST(SegmentPairing, EachStarSegmentGetsItsNearestPartnerTheRightWayRound) {
    // Three star segments; the emblem has a partner near each, listed out of order and one reversed.
    const std::vector<SourceSegment> star = {seg(0, -20, 0, -10), seg(-20, 0, -10, 0), seg(20, 0, 10, 0)};
    // Entry 2 lies nearest to star segment 0, entry 1 to segment 1, and entry 0, with its ends
    // swapped, to segment 2.
    const std::vector<SourceSegment> emblem = {seg(11, 1, 21, 1), seg(-19, 0, -9, 0), seg(1, -21, 1, -11)};
    const auto paired = pair_with_star(star, emblem);
    ASSERT_EQ(paired.size(), 3u);
    EXPECT_EQ(paired[0].a, (SourceVertex{1, -21, 0}));
    EXPECT_EQ(paired[1].a, (SourceVertex{-19, 0, 0}));
    EXPECT_EQ(paired[2].a, (SourceVertex{21, 1, 0}));  // reversed to meet the star's first end
    EXPECT_EQ(paired[2].b, (SourceVertex{11, 1, 0}));
}

TEST(SegmentPairing, CollapsedStarSegmentsTakeWhatIsLeft) {
    // Segments 0 and 2 are single points; the test leaves open which of them gets which remaining
    // partner.
    const std::vector<SourceSegment> star = {seg(50, 0, 50, 0), seg(0, -20, 0, -10), seg(50, 0, 50, 0)};
    const std::vector<SourceSegment> emblem = {seg(-30, 5, -30, 9), seg(0, -21, 0, -11), seg(5, 5, 9, 9)};
    const auto paired = pair_with_star(star, emblem);
    EXPECT_EQ(paired[1].a, (SourceVertex{0, -21, 0}));
    EXPECT_NE(paired[0].a, paired[2].a);  // every emblem segment used once
    EXPECT_THROW(pair_with_star(star, {emblem[0]}), std::invalid_argument);
}

TEST(SegmentPairing, LargestStepIsTheWidestSingleCoordinateMove) {
    // The first x goes from 50 to -30, 80 steps; the y moves are only 10 and 5.
    EXPECT_EQ(largest_coordinate_step({seg(50, 0, 0, 0)}, {seg(-30, 10, 0, -5)}), 80);
    EXPECT_EQ(largest_coordinate_step({{{0, 0, -30}, {0, 0, 0}}}, {{{0, 0, 30}, {0, 0, 0}}}), 60);
}

}  // namespace
