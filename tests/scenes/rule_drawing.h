// Pictures worked out from the scenes' rules alone, for comparing a run's
// frames with: the line walk, the turn and the projections, the waves, the
// title palette as its stored picture holds it, and where a frame first
// departs from what it should show.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// 320 x 200 palette indices, pixel (x, y) at 320 y + x.
struct Picture {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(64000, 0);

    uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(320 * y + x)]; }
};

// The line walk from (x0, y0) to (x1, y1), both ends included: a point right
// of column 319 is dropped, and with clip also one left of column 0 or off
// the top or bottom. Returns false when a point without clip falls off the
// left, top or bottom, which the scenes never do.
bool draw_rule_line(Picture& p, int x0, int y0, int x1, int y1, uint8_t colour, bool clip);

// floor(127 sin(2 pi i / 1024)), -1 at half a turn, for i from 0 to 1279
// (cos a is entry a + 256).
int rule_sine(int i);

struct Point3 {
    int x, y, z;
};

// The object's turn: about x by angle_c, then y by angle_a, then z by
// angle_b, each product of a coordinate's low byte and a sine shifted right
// by 7 on its own.
Point3 rule_turn(Point3 v, int angle_a, int angle_b, int angle_c);

// v (D - z) / (D - 1), truncated towards zero.
int rule_project(int v, int z, int d);

// The plasma's waves: (126 + round(128 wave(2 pi i / 255))) mod 256, for i
// taken modulo 256.
uint8_t rule_wave_sine(int i);
uint8_t rule_wave_cosine(int i);

// The title picture's palette in DAC form (each byte shifted right by 2),
// read by the tests' own decoder.
const std::array<uint8_t, 768>& title_dac();

// Empty when the two agree; else the first few pixels (or DAC components)
// that differ, with where they are.
std::string picture_differences(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& shown,
                                int width = 320);
std::string dac_differences(const std::array<uint8_t, 768>& expected, const std::array<uint8_t, 768>& shown);
