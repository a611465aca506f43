// Turns model_vertices into rotated_vertices, vertex for vertex: about the
// x axis by intro.angle_c, then the y axis by angle_a, then the z axis by
// angle_b, 1024 units to a turn. Each product takes the low byte of the
// coordinate times a sine_table byte, shifted right by 7 on its own (a
// scale of 127/128, rounding down); nothing accumulates between frames.
// Coordinates and intermediate values stay within -128..127.
#pragma once
void rotate_model();
