// The wireframe's start shape as drawn for the tests: two pyramids and a flat
// star, every segment in order and the right way round (the morph pairs the
// segments by number), the rest of the model's segments at the star's right tip.
#pragma once
#include <array>

#include "intro/gfx/model.h"

constexpr int star_drawn_segments = 32;
constexpr Vertex star_right_tip = {50, 0, 0};

// 0..11 the upper pyramid, 12..23 the lower one, 24..31 the flat star at z = 0.
constexpr ModelSegment star_segments[star_drawn_segments] = {
    {{30, 0, 10}, {0, 0, 30}},      {{0, 30, 10}, {0, 0, 30}},     {{-30, 0, 10}, {0, 0, 30}},
    {{0, -30, 10}, {0, 0, 30}},     {{-30, 0, 10}, {-50, 0, 0}},   {{0, 30, 10}, {0, 50, 0}},
    {{30, 0, 10}, {50, 0, 0}},      {{0, -30, 10}, {0, -50, 0}},   {{-30, 0, 10}, {0, -30, 10}},
    {{30, 0, 10}, {0, 30, 10}},     {{30, 0, 10}, {0, -30, 10}},   {{-30, 0, 10}, {0, 30, 10}},
    {{-30, 0, -10}, {0, 0, -30}},   {{0, -30, -10}, {0, 0, -30}},  {{30, 0, -10}, {0, 0, -30}},
    {{0, 30, -10}, {0, 0, -30}},    {{30, 0, -10}, {50, 0, 0}},    {{0, -30, -10}, {0, -50, 0}},
    {{-30, 0, -10}, {-50, 0, 0}},   {{0, 30, -10}, {0, 50, 0}},    {{30, 0, -10}, {0, 30, -10}},
    {{-30, 0, -10}, {0, -30, -10}}, {{-30, 0, -10}, {0, 30, -10}}, {{30, 0, -10}, {0, -30, -10}},
    {{50, 0, 0}, {15, -15, 0}},     {{0, -50, 0}, {15, -15, 0}},   {{-50, 0, 0}, {-15, -15, 0}},
    {{0, -50, 0}, {-15, -15, 0}},   {{-50, 0, 0}, {-15, 15, 0}},   {{0, 50, 0}, {-15, 15, 0}},
    {{0, 50, 0}, {15, 15, 0}},      {{50, 0, 0}, {15, 15, 0}},
};

// All of the model's segments.
inline std::array<ModelSegment, model_segment_count> star_model() {
    std::array<ModelSegment, model_segment_count> s;
    for (int i = 0; i < model_segment_count; ++i)
        s[i] = i < star_drawn_segments ? star_segments[i] : ModelSegment{star_right_tip, star_right_tip};
    return s;
}
