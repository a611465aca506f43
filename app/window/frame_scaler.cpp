// A frame scaled into a 32-bit picture at 4:3, only the rows that changed,
// and what a face shows over it laid on top.
#include "frame_scaler.h"

#include <algorithm>
#include <cstring>
#include <vector>

PictureArea picture_area(int width, int height) {
    PictureArea a;
    // Cross-multiplied in 64 bits, so no rounding or overflow decides the case. 1920x1080 gives
    // 5760 > 4320: full height, width 1440, x 240. 800x1000 gives 2400 < 4000: full width, height
    // 600, y 200.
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
    // A changed DAC forces a whole draw, since equal pixel bytes then mean other colours. Equal
    // pixel counts keep the row comparison below inside `before`.
    bool whole = !before || before->width != frame.width || before->height != frame.height ||
                 before->dac != frame.dac || before->pixels.size() != frame.pixels.size();
    if (whole) {
        for (int y = 0; y < target.height; ++y)
            std::memset(target.pixels + static_cast<size_t>(y) * target.pitch_pixels, 0,
                        static_cast<size_t>(target.width) * 4);
        written = {0, target.height};
    }
    PictureArea area = picture_area(target.width, target.height);
    // A tiny target can round to nothing: 1x1 gives height 0.
    if (area.width <= 0 || area.height <= 0) return written;
    std::vector<int> source_x(static_cast<size_t>(area.width));
    for (int x = 0; x < area.width; ++x)
        source_x[x] = static_cast<int>(static_cast<int64_t>(x) * frame.width / area.width);

    int last_source_row = -1;
    bool last_drawn = false;
    for (int y = 0; y < area.height; ++y) {
        int source_row = static_cast<int>(static_cast<int64_t>(y) * frame.height / area.height);
        uint32_t* out = target.pixels + static_cast<size_t>(area.y + y) * target.pitch_pixels + area.x;
        // Enlarging repeats source rows: 200 rows on 480 put source row 0 on rows 0 to 2. Repeats
        // copy the target row above, or stay untouched if that one was unchanged.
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
        // One span from the first to the last changed row; unchanged rows between them are
        // included.
        if (last_drawn && !whole) {
            if (written.empty()) written.first = area.y + y;
            written.end = area.y + y + 1;
        }
    }
    return written;
}

RowSpan lay_over(const OverlayImage& overlay, ColourShifts shifts, const PixelTarget& target) {
    RowSpan written;
    PictureArea area = picture_area(target.width, target.height);
    if (!overlay.rgba || overlay.width <= 0 || overlay.height <= 0 || area.width <= 0 || area.height <= 0)
        return written;
    // Each overlay row's drawn columns, so that the rows and columns it
    // leaves clear cost nothing.
    std::vector<int> first(static_cast<size_t>(overlay.height), overlay.width), end(first.size(), 0);
    for (int y = 0; y < overlay.height; ++y)
        for (int x = 0; x < overlay.width; ++x)
            if (overlay.rgba[static_cast<size_t>(y) * overlay.width + x] >> 24) {
                first[y] = std::min(first[y], x);
                end[y] = x + 1;
            }
    auto mix = [](uint32_t over, uint32_t under, uint32_t alpha) {
        return (over * alpha + under * (255 - alpha) + 127) / 255;
    };
    for (int y = 0; y < area.height; ++y) {
        int source_row = static_cast<int>(static_cast<int64_t>(y) * overlay.height / area.height);
        if (end[source_row] == 0) continue;
        const uint32_t* in = overlay.rgba + static_cast<size_t>(source_row) * overlay.width;
        uint32_t* out = target.pixels + static_cast<size_t>(area.y + y) * target.pitch_pixels + area.x;
        // The target columns whose nearest overlay pixel lies in the drawn ones.
        int from = static_cast<int>((static_cast<int64_t>(first[source_row]) * area.width + overlay.width - 1) /
                                    overlay.width);
        int to = static_cast<int>((static_cast<int64_t>(end[source_row]) * area.width + overlay.width - 1) /
                                  overlay.width);
        for (int x = from; x < std::min(to, area.width); ++x) {
            uint32_t o = in[static_cast<int64_t>(x) * overlay.width / area.width];
            uint32_t alpha = o >> 24;
            if (alpha == 0) continue;
            uint32_t t = out[x];
            uint32_t r = mix(o & 0xFF, (t >> shifts.red) & 0xFF, alpha);
            uint32_t g = mix((o >> 8) & 0xFF, (t >> shifts.green) & 0xFF, alpha);
            uint32_t b = mix((o >> 16) & 0xFF, (t >> shifts.blue) & 0xFF, alpha);
            uint32_t kept = t & ~((0xFFu << shifts.red) | (0xFFu << shifts.green) | (0xFFu << shifts.blue));
            out[x] = kept | r << shifts.red | g << shifts.green | b << shifts.blue;
        }
        if (written.empty()) written.first = area.y + y;
        written.end = area.y + y + 1;
    }
    return written;
}
