// A frame scaled into a 32-bit picture at 4:3, only the rows that changed.
#include "frame_scaler.h"

#include <cstring>
#include <vector>

PictureArea picture_area(int width, int height) {
    PictureArea a;
    if (static_cast<int64_t>(width) * 3 > static_cast<int64_t>(height) * 4) {
        a.height = height;
        a.width = static_cast<int>(static_cast<int64_t>(height) * 4 / 3);
    } else {
        a.width = width;
        a.height = static_cast<int>(static_cast<int64_t>(width) * 3 / 4);
    }
    a.x = (width - a.width) / 2;
    a.y = (height - a.height) / 2;
    return a;
}

RowSpan scale_frame(const VideoFrame& frame, const uint32_t (&colours)[256], const VideoFrame* before,
                    const PixelTarget& target) {
    RowSpan written;
    if (frame.width == 0 || frame.height == 0 || target.width <= 0 || target.height <= 0) return written;
    bool whole = !before || before->width != frame.width || before->height != frame.height ||
                 before->dac != frame.dac || before->pixels.size() != frame.pixels.size();
    if (whole) {
        for (int y = 0; y < target.height; ++y)
            std::memset(target.pixels + static_cast<size_t>(y) * target.pitch_pixels, 0,
                        static_cast<size_t>(target.width) * 4);
        written = {0, target.height};
    }
    PictureArea area = picture_area(target.width, target.height);
    if (area.width <= 0 || area.height <= 0) return written;
    std::vector<int> source_x(static_cast<size_t>(area.width));
    for (int x = 0; x < area.width; ++x)
        source_x[x] = static_cast<int>(static_cast<int64_t>(x) * frame.width / area.width);

    int last_source_row = -1;
    bool last_drawn = false;
    for (int y = 0; y < area.height; ++y) {
        int source_row = static_cast<int>(static_cast<int64_t>(y) * frame.height / area.height);
        uint32_t* out = target.pixels + static_cast<size_t>(area.y + y) * target.pitch_pixels + area.x;
        if (source_row == last_source_row) {
            if (last_drawn) std::memcpy(out, out - target.pitch_pixels, static_cast<size_t>(area.width) * 4);
        } else {
            const uint8_t* in = frame.pixels.data() + static_cast<size_t>(source_row) * frame.width;
            last_drawn = whole ||
                         std::memcmp(in, before->pixels.data() + (in - frame.pixels.data()), frame.width) != 0;
            if (last_drawn)
                for (int x = 0; x < area.width; ++x) out[x] = colours[in[source_x[x]]];
            last_source_row = source_row;
        }
        if (last_drawn && !whole) {
            if (written.empty()) written.first = area.y + y;
            written.end = area.y + y + 1;
        }
    }
    return written;
}
