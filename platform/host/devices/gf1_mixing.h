#pragma once
// The card's inner loops: a voice's sound along a straight stretch written
// out or added into the sums, and the sums rounded to 16-bit output. Where
// the processor has AVX2 they take eight frames an instruction; elsewhere
// (the page's WebAssembly among them) they are plain loops that the compiler
// vectorises as it can. Both make the same multiplications and additions in
// the same order, so they give the same sums to the bit.
#include <cstdint>

namespace gf1_mixing {

// Frame f of the stretch sounds the interpolated sample at position + f x
// step (20.9 fixed point; a step back is 0 - increment, wrapping) times the
// gains. `memory` is the card's, with the bytes after it that
// Gf1Voice::bytes_after_memory names.
struct Line {
    const int8_t* memory;
    uint32_t position;
    uint32_t step;
    float gain_left;
    float gain_right;
};
// left[f] = sample x gain_left, and the same on the right.
void write_line(const Line& line, float* left, float* right, int frames);
// left[f] += sample x gain_left (the product rounded first, then added).
void add_line(const Line& line, float* left, float* right, int frames);

// sum[f] += values[f] (two arrays that do not overlap); sum[f] += value.
void add_values(const float* __restrict values, float* __restrict sum, int frames);
void add_value(float value, float* sum, int frames);

// Each frame's sums to the nearest integer (ties to even), clamped to 16
// bits: out holds left, right, left, right, ...
void put_output(const float* left, const float* right, int16_t* out, int frames);

// The loops take the processor's vector instructions wherever it has them,
// unless turned off: the tests do, to check the plain loops.
void set_vector_instructions(bool on);  // on takes effect only where the processor has them

}  // namespace gf1_mixing
