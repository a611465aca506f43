// A fixed set of drawings that both builds make: lines of both clip
// strengths, the wireframe star turned and projected, the flying shapes,
// typed glyphs, and the title picture decoded. Written once, compiled for
// the host's tests and into a DOS program, whose frames must match.
#pragma once
#include <stdint.h>

#include "intro/gfx/frame.h"

// `drawn` gets the lines, models, shapes and glyphs on colour 0Fh;
// `decoded` the title picture, and palette_buffer its palette.
void draw_test_pictures(Frame drawn, Frame decoded);

// The bytes both builds compare, in this order: the two frames, then
// palette_buffer.
constexpr uint32_t test_pictures_bytes = 2u * frame_bytes + palette_bytes;
