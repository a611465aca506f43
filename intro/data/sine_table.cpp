#include "sine_table.h"

namespace {
// Worked out by the compiler: no floating point is left in the program.
constexpr SineTable build_sine_table() {
    SineTable t{};
    constexpr double pi = 3.14159265358979323846;
    for (int i = 0; i < sine_steps; ++i)
        t.at[i] = static_cast<int8_t>(__builtin_floor(127.0 * __builtin_sin(2.0 * pi * i / sine_steps)));
    // sin(pi) comes out a hair above 0; the table has -1 there.
    t.at[sine_steps / 2] = -1;
    for (int i = sine_steps; i < sine_table_size; ++i) t.at[i] = t.at[i - sine_steps];
    return t;
}
}  // namespace

constinit const SineTable sine_table = build_sine_table();
