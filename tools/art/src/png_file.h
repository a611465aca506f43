// The art tools' previews as PNG files, through the recorder's PNG writer.
#pragma once
#include <string>

#include "indexed_image.h"

// Writes image as a compressed RGB PNG; throws when the file cannot be written.
void write_png(const std::string& path, const RgbImage& image);
