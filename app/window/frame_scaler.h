// The machine's frames scaled to the window's picture, and what lies over them.
#pragma once
#include <cstdint>

#include "platform/host/devices/video_frame.h"

// A 32-bit picture to draw into: a window's surface, or a test's buffer.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch_pixels = 0;  // from one row to the next
};

// The target's rows [first, end) that a draw wrote.
struct RowSpan {
    int first = 0;
    int end = 0;
    bool empty() const { return end <= first; }
};

// The largest 4:3 area in the middle of a width x height picture.
struct PictureArea {
    int x = 0, y = 0, width = 0, height = 0;
};
PictureArea picture_area(int width, int height);

// Draws `frame` into its picture area of `target`, each target pixel the
// nearest frame pixel's colour, `colours` the frame's DAC in the target's
// format. With `before`, the frame last drawn into the same target, only
// the rows that differ from it are drawn; without, everything is, the
// borders black.
RowSpan scale_frame(const VideoFrame& frame, const uint32_t (&colours)[256], const VideoFrame* before,
                    const PixelTarget& target);

// A picture to lay over the frame: `width` x `height` pixels, each one
// red | green << 8 | blue << 16 | alpha << 24 (OverlayPicture's).
struct OverlayImage {
    const uint32_t* rgba = nullptr;
    int width = 0;
    int height = 0;
};

// Where a target pixel holds its colours: the lowest bit of each.
struct ColourShifts {
    int red = 16;
    int green = 8;
    int blue = 0;
};

// Lays `overlay` over the picture area of `target`, stretched to it as a
// frame is: each target pixel mixed with the nearest overlay pixel by that
// pixel's alpha, those of alpha 0 left as they are. Returns the rows it
// changed.
RowSpan lay_over(const OverlayImage& overlay, ColourShifts shifts, const PixelTarget& target);
