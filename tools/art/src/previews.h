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
