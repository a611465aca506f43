// The recorder's frames as 8-bit RGB: at their own size, or on the display's
// grid of scan lines, as a video or a screenshot shows them.
#pragma once
#include <cstdint>
#include <vector>

#include "app/recorder/frame_records.h"

// The picture as 8-bit RGB at its own size.
void to_rgb(const RecordedFrame& frame, std::vector<uint8_t>& rgb);

// The picture as 8-bit RGB on the 640x400 grid of the display's scan lines:
// a 320x200 frame doubled both ways, 320x400 doubled across, 640x400 as it is.
void to_scan_rgb(const RecordedFrame& frame, std::vector<uint8_t>& rgb);
