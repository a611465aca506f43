// The intro's shared state starts at the values the scenes rely on.
#include <gtest/gtest.h>

#include "intro/scenes/intro_state.h"

TEST(IntroState, LoadTimeValuesAreThoseTheScenesRelyOn) {
    IntroState fresh;
    EXPECT_EQ(fresh.centre_x, 360);  // the object enters from beyond the right edge
    EXPECT_EQ(fresh.centre_y, 141);
    EXPECT_EQ(fresh.angle_a, 1);
    EXPECT_EQ(fresh.angle_b, 1);
    EXPECT_EQ(fresh.angle_c, 1);
    EXPECT_EQ(fresh.clip_enabled, 0);
    EXPECT_EQ(fresh.plasma_page, 0);
    EXPECT_EQ(fresh.plasma_last_row, 0);
    EXPECT_EQ(fresh.scene_counter, 0);
    EXPECT_EQ(fresh.palette_index, 0);
    EXPECT_EQ(fresh.display_start, 0);
}
