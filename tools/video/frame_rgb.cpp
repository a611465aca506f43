// The DAC's colours widened to eight bits and looked up for every pixel.
#include "frame_rgb.h"

#include <array>

namespace {
// The frame's DAC as 8-bit red, green, blue.
std::array<uint8_t, 768> rgb_palette(const RecordedFrame& frame) {
    std::array<uint8_t, 768> colours;
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = VideoFrame::to_8bit(frame.dac[i] & 63);  // 63 becomes 255
    return colours;
}
}  // namespace

void to_rgb(const RecordedFrame& frame, std::vector<uint8_t>& rgb) {
    const std::array<uint8_t, 768> colours = rgb_palette(frame);
    rgb.resize(frame.pixels.size() * 3);
    uint8_t* out = rgb.data();
    for (uint8_t index : frame.pixels) {
        const uint8_t* colour = &colours[size_t{index} * 3];
        *out++ = colour[0];
        *out++ = colour[1];
        *out++ = colour[2];
    }
}

void to_scan_rgb(const RecordedFrame& frame, std::vector<uint8_t>& rgb) {
    rgb.resize(size_t{scan_width} * scan_height * 3);
    const std::array<uint8_t, 768> colours = rgb_palette(frame);
    const int across = scan_width / frame.width;
    const int down = scan_height / frame.height;
    uint8_t* out = rgb.data();
    for (int y = 0; y < scan_height; ++y) {
        const uint8_t* row = frame.pixels.data() + size_t(y / down) * frame.width;
        for (int x = 0; x < scan_width; ++x) {
            const uint8_t* colour = &colours[size_t{row[x / across]} * 3];
            *out++ = colour[0];
            *out++ = colour[1];
            *out++ = colour[2];
        }
    }
}
