// Previews of the art, for looking at it on a desktop.
#pragma once
#include <string>
#include <vector>

#include "data_source.h"
#include "indexed_image.h"

// Pictures for looking at the art on a desktop; none of them goes into the intro.

RgbImage scaled(const RgbImage& image, int factor);

// Every glyph in record order, then a line of sample text, on the text ground colour.
RgbImage font_preview(const std::vector<uint8_t>& records, const DacPalette& title_palette);

// The emblem as the wireframe scene projects it, white on black, around the middle of a 320x200 frame.
RgbImage emblem_preview(const std::vector<SourceSegment>& segments);

// The morph from the star to the emblem, every coordinate stepping one unit a frame as the
// wireframe scene does it: one panel every `frames_apart` frames until the emblem is reached.
RgbImage morph_preview(const std::vector<SourceSegment>& star, const std::vector<SourceSegment>& emblem,
                       int frames_apart);
