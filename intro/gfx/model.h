// The wireframe's models: segments of vertices, and the vertex sets the morph pairs.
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

// One side of the flying shapes' flat outline, in model units.
struct OutlineSegment {
    int16_t x0;
    int16_t y0;
    int16_t x1;
    int16_t y1;
};

// Where one flying shape stands: its screen centre and the depth of its
// first corner.
struct ShapePosition {
    int16_t x;
    int16_t y;
    int16_t z;
};

constexpr int shape_outline_sides = 5;
constexpr int shape_count = 10;
