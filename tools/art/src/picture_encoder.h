// The intro's stored-picture coding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "indexed_image.h"

// Run-length codes of a 320x200 picture as the intro stores it: each row coded on its own,
// runs of at most 63, the 0Ch marker, then the palette with 8-bit components.
std::vector<uint8_t> encode_picture(const IndexedImage& image, const DacPalette& palette);

// Number of code bytes in front of the marker, the figure that counts against the program size.
size_t picture_code_bytes(const std::vector<uint8_t>& encoded);
