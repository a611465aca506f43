// A frame turned into RGBA for the page's canvas, only when its picture changed.
#include "page_picture.h"

#include "page_calls.h"

void PagePicture::show(const VideoFrame& frame) {
    if (frame.pixels.empty()) return;
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        // For example, 0x112233 becomes 0xFF332211, which little-endian memory holds as 11 22 33
        // FF.
        uint32_t rgb = frame.rgb(static_cast<uint8_t>(i));
        // Red, green, blue, alpha in memory order.
        colours[i] = 0xFF000000u | (rgb >> 16) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    }
    rgba_.resize(frame.pixels.size());
    const uint8_t* from = frame.pixels.data();
    for (uint32_t& p : rgba_) p = colours[*from++];
    page_present(reinterpret_cast<const uint8_t*>(rgba_.data()), frame.width, frame.height);
}
