#pragma once
#include <string>

#include "indexed_image.h"

// Writes an uncompressed (stored-deflate) RGB PNG: previews only, so size does not matter.
void write_png(const std::string& path, const RgbImage& image);
