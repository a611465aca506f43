// Rotation with 7-bit sines, and the two projections.
#include <gtest/gtest.h>

#include <cmath>

#include "intro/data/sine_table.h"
#include "intro/data/star_shape.h"
#include "intro/gfx/projection.h"
#include "intro/gfx/rotation.h"
#include "intro/gfx/vertex_sets.h"
#include "intro/scenes/intro_state.h"

namespace {
// One vertex before and after a turn. A full turn is 1024 angle steps, so 256 is a quarter and 512
// a half; the cases show angle_a turning about y, angle_b about z and angle_c about x.
struct RotationCase {
    const char* name;
    uint16_t angle_a, angle_b, angle_c;
    Vertex from, to;
};

// Every product rounds down after its shift, so -50 keeps its size where
// 50 loses two; entry 512 of the sines (-1) makes quarter turns a little off.
const RotationCase rotation_cases[] = {
    {"NoTurnShrinksPositiveX", 0, 0, 0, {50, 0, 0}, {48, 0, 0}},
    {"NoTurnKeepsNegativeX", 0, 0, 0, {-50, 0, 0}, {-50, 0, 0}},
    {"NoTurnYAndZ", 0, 0, 0, {0, 30, 10}, {0, 28, 8}},
    {"NoTurnTip", 0, 0, 0, {0, 0, 30}, {0, 0, 28}},
    {"QuarterTurnAboutY", 256, 0, 0, {50, 0, 0}, {-1, 0, -49}},
    {"QuarterTurnAboutZ", 0, 256, 0, {50, 0, 0}, {-1, 48, 0}},
    {"QuarterTurnAboutX", 0, 0, 256, {0, 30, 10}, {0, -10, 27}},
    {"HalfTurnAboutZ", 0, 512, 0, {20, 0, 0}, {-19, -1, 0}},
    {"OnlyTheLowByteCounts", 0, 0, 0, {200, 0, 0}, {-56, 0, 0}},
};

class RotationTest : public ::testing::TestWithParam<RotationCase> {
protected:
    // rotate_model takes its angles and vertices from globals that outlive a test, so both are
    // reset here and nothing from an earlier case reaches the next.
    void SetUp() override {
        intro = IntroState{};
        for (ModelSegment& s : model_vertices) s = {};
    }
};

TEST_P(RotationTest, TurnsAVertex) {
    const RotationCase& c = GetParam();
    intro.angle_a = c.angle_a;
    intro.angle_b = c.angle_b;
    intro.angle_c = c.angle_c;
    // A single end in the middle of the model is set, and its result is looked for at the same
    // index; the other vertices stay zero.
    model_vertices[17].b = c.from;
    rotate_model();
    const Vertex& got = rotated_vertices[17].b;
    EXPECT_EQ(got.x, c.to.x);
    EXPECT_EQ(got.y, c.to.y);
    EXPECT_EQ(got.z, c.to.z);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotationTest, ::testing::ValuesIn(rotation_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// All 102 vertices, in order, from the data each time: a second call with
// the same angles gives the same result.
TEST_F(RotationTest, RotatesEveryVertexInPlaceOrderFromTheModelEachTime) {
    for (int i = 0; i < model_segment_count; ++i) model_vertices[i] = star_shape[i];
    intro.angle_a = intro.angle_b = intro.angle_c = 0;
    rotate_model();
    // If the second call turned its own output instead of the model, each coordinate would shrink
    // again: 50 would go to 48 and then to 46.
    rotate_model();
    for (int i = 0; i < model_segment_count; ++i) {
        for (int end = 0; end < 2; ++end) {
            const Vertex& from = end ? star_shape[i].b : star_shape[i].a;
            const Vertex& got = end ? rotated_vertices[i].b : rotated_vertices[i].a;
            // With no turn each coordinate is scaled by 127/128 twice, rounding down.
            auto twice = [](int v) { return ((v * 127) >> 7) * 127 >> 7; };
            // For example 50 gives 6350 >> 7 = 49 and then 6223 >> 7 = 48, while -50 gives -50
            // both times.
            EXPECT_EQ(got.x, twice(from.x)) << "segment " << i;
            EXPECT_EQ(got.y, twice(from.y)) << "segment " << i;
            EXPECT_EQ(got.z, twice(from.z)) << "segment " << i;
        }
    }
    EXPECT_EQ(model_vertices[0].a.x, star_shape[0].a.x) << "the model is only read";
}

TEST(SineTable, IsTheFlooredSineScaledBy127WithMinusOneAtHalfATurn) {
    const int quarter_turns[] = {0, 127, -1, -127};  // exact there; -1 at half a turn
    for (int i = 0; i < sine_steps; ++i) {
        long double exact = 127.0L * std::sin(2.0L * 3.14159265358979323846264338L * i / sine_steps);
        // At the quarter turns the sine is a whole number, where a tiny rounding error could move
        // the floor by one, so those four come from the list. Elsewhere entry 1 is 0.78 floored to
        // 0, and entry 1023 is -0.78 floored to -1.
        int expected = i % 256 == 0 ? quarter_turns[i / 256] : static_cast<int>(std::floor(exact));
        ASSERT_EQ(sine_table.at[i], expected) << "entry " << i;
    }
    // The repeat lets a cosine be read 256 entries further on without wrapping the index: at angle
    // 768 that is entry 1024, which equals entry 0.
    for (int i = sine_steps; i < sine_table_size; ++i) ASSERT_EQ(sine_table.at[i], sine_table.at[i - sine_steps]);
    EXPECT_EQ(sine_table.at[512], -1);
    EXPECT_EQ(sine_table.at[0 + 256], 127) << "cos(0)";
    EXPECT_EQ(sine_table.at[768 + 256], 0) << "cos(3/4 turn), past the first turn";
}

// Both projections share one signature, so each case can carry the function it calls.
struct ProjectionCase {
    const char* name;
    ScreenPoint (*project)(int16_t, int16_t, int16_t);
    Vertex from;
    ScreenPoint to;
};

class ProjectionTest : public ::testing::TestWithParam<ProjectionCase> {};

// x (D - z) / (D - 1), truncated towards zero.
const ProjectionCase projection_cases[] = {
    {"ModelAtDepthZero", project_model_point, {48, 0, 0}, {48, 0}},
    {"ModelNearTruncatesTowardsZero", project_model_point, {-50, 0, -30}, {-51, 0}},
    {"ModelAtDepthOneIsUnscaled", project_model_point, {-37, 53, 1}, {-37, 53}},
    {"ModelFar", project_model_point, {30, -30, 53}, {28, -28}},
    {"ShapeNear", project_shape_point, {0, -50, 100}, {0, -30}},
    {"ShapeAtTheVanishingDepth", project_shape_point, {45, -15, 250}, {0, 0}},
    {"ShapeBeyondIsMirrored", project_shape_point, {45, -15, 600}, {-63, 21}},
    {"ShapeFarIsLarge", project_shape_point, {-45, 40, 2600}, {424, -377}},
};

TEST_P(ProjectionTest, Projects) {
    const ProjectionCase& c = GetParam();
    // At depth 600 the shape point (45, -15) lies past 250, where the factor changes sign: 45 x
    // -350 / 249 = -63.25 and -15 x -350 / 249 = 21.08, truncated to (-63, 21).
    ScreenPoint got = c.project(c.from.x, c.from.y, c.from.z);
    EXPECT_EQ(got.x, c.to.x);
    EXPECT_EQ(got.y, c.to.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectionTest, ::testing::ValuesIn(projection_cases),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
