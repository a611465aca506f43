// The title picture painted from its letter map.
#pragma once
#include <cstdint>

#include "indexed_image.h"
#include "title_map.h"

struct TitleArt {
    IndexedImage image;
    DacPalette palette{};
    int colours = 0;  // distinct colours the picture's own pixels use
};

// Paints the title from its letter map: violet ground with a halo behind the lettering,
// scattered coloured squares, then the letters with depth, outline, shaded fill and glints.
// The palette carries the entries later scenes rely on. `seed` places the squares.
TitleArt paint_title(const TitleMap& map, uint32_t seed);
