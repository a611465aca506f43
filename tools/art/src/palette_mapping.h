// A rasterised drawing turned into palette indices.
#pragma once
#include <string>

#include "indexed_image.h"

// Turns a rasterised drawing into palette indices: each pixel becomes the entry among the
// first `entries` of the palette nearest to it. A pixel farther than a few steps from every
// entry means the drawing used a colour the picture does not have, and is an error.
IndexedImage map_to_palette(const RgbImage& drawing, const DacPalette& palette, int entries,
                            const std::string& what);
