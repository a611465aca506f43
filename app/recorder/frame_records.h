#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/host/devices/video_frame.h"
#include "platform/host/machine/clock.h"

// The bytes of frames.raw (layout in README.md), wherever they go: a file
// header, then per frame a record header and, unless the picture is the
// previous one again, the frame's DAC and pixels.
class FrameRecords {
public:
    static constexpr uint32_t version = 1;
    static constexpr size_t file_header_bytes = 16;
    static constexpr size_t record_header_bytes = 24;

    static std::array<uint8_t, file_header_bytes> file_header();

    // The record header of the next frame; true when its DAC and pixels
    // follow (a new picture), false for the picture before again.
    bool next(const VideoFrame& frame, Nanoseconds time, std::array<uint8_t, record_header_bytes>& header);
    // Whether two frames show the same picture (a record of the second is a repeat).
    static bool same_picture(const VideoFrame& a, const VideoFrame& b);

private:
    bool have_previous_ = false;
    VideoFrame previous_;
};
