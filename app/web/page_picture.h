// A frame on the page's canvas.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/host/devices/video_frame.h"

// A frame on the page's canvas: its palette indices looked up in its DAC,
// as RGBA at the frame's own size; the page stretches it to 4:3.
class PagePicture {
public:
    void show(const VideoFrame& frame);

private:
    std::vector<uint32_t> rgba_;
};
