// Sines for 1024 steps to a turn as signed bytes scaled by 127:
// entry i = floor(127 * sin(2 pi i / 1024)), except entry 512, which is -1.
// Entries 1024..1279 repeat 0..255, so cos(a) is entry a + 256.
#pragma once
#include <stdint.h>

constexpr int sine_steps = 1024;
constexpr int sine_table_size = sine_steps + sine_steps / 4;

struct SineTable {
    int8_t at[sine_table_size];
};

extern const SineTable sine_table;
