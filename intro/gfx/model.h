#pragma once
#include <stdint.h>

// A wireframe object is a list of separate segments; vertex k of one set
// pairs with vertex k of every other set, which is what the morph walks.
struct Vertex {
    int16_t x;
    int16_t y;
    int16_t z;
};

struct ModelSegment {
    Vertex a;
    Vertex b;
};

constexpr int model_segment_count = 51;
constexpr int model_vertex_count = 2 * model_segment_count;
