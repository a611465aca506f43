// The wireframe's vertices turned about three axes by the sine table.
#include "rotation.h"

#include "../data/sine_table.h"
#include "../scenes/intro_state.h"
#include "vertex_sets.h"

namespace {
struct Turn {
    int8_t sine;
    int8_t cosine;
};

// The cosine is the sine a quarter turn on; the index is not wrapped, so angle 1023 reads entry
// 1279 and the table must reach that far.
Turn turn_of(uint16_t angle) { return {sine_table.at[angle], sine_table.at[angle + sine_steps / 4]}; }

// Only the coordinate's low byte enters the product, as a signed value.
inline int16_t scaled(int16_t v, int8_t t) { return static_cast<int16_t>((static_cast<int8_t>(v) * t) >> 7); }

// Each coordinate goes through two scalings, so even an unturned 100 becomes 99, then 98.
inline void rotate(Vertex& to, const Vertex& from, Turn c, Turn a, Turn b) {
    // About x.
    int16_t y1 = static_cast<int16_t>(scaled(from.y, c.cosine) - scaled(from.z, c.sine));
    int16_t z1 = static_cast<int16_t>(scaled(from.y, c.sine) + scaled(from.z, c.cosine));
    int16_t x1 = from.x;
    // About y.
    int16_t x2 = static_cast<int16_t>(scaled(x1, a.cosine) + scaled(z1, a.sine));
    int16_t z2 = static_cast<int16_t>(scaled(z1, a.cosine) - scaled(x1, a.sine));
    // About z.
    to.x = static_cast<int16_t>(scaled(x2, b.cosine) - scaled(y1, b.sine));
    to.y = static_cast<int16_t>(scaled(x2, b.sine) + scaled(y1, b.cosine));
    to.z = z2;
}
}  // namespace

void rotate_model() {
    Turn c = turn_of(intro.angle_c);
    Turn a = turn_of(intro.angle_a);
    Turn b = turn_of(intro.angle_b);
    for (int i = 0; i < model_segment_count; ++i) {
        rotate(rotated_vertices[i].a, model_vertices[i].a, c, a, b);
        rotate(rotated_vertices[i].b, model_vertices[i].b, c, a, b);
    }
}
