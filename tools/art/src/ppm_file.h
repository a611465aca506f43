// The PPM pictures the rasterised drawings come in.
#pragma once
#include <string>

#include "indexed_image.h"

// Reads a binary PPM (P6, maxval 255), the form the rasterised drawings are handed over in.
RgbImage read_ppm(const std::string& path);
