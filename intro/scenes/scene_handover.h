// What one scene leaves on the screen for the next: the ground colour, which
// the title darkens from white to ground_rgb and the flying shapes bring back
// up to white, and the box the title opens and the wireframe scene closes.
#pragma once
#include <stdint.h>

constexpr uint8_t ground_colour = 15;
constexpr uint8_t ground_rgb[3] = {20, 20, 36};

// Rows box_top to box_bottom of the columns box_columns wide at the right
// edge of the screen: a border around an inside of colour 0, the colour the
// wireframe erases its object with.
constexpr int box_top = 84;
constexpr int box_bottom = 193;
constexpr int16_t box_columns = 120;
constexpr uint8_t box_border_colour = 1;
constexpr uint8_t box_inside_colour = 0;
