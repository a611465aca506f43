// Rasterised drawings mapped to the nearest palette entries.
#include "palette_mapping.h"

#include <stdexcept>

namespace {

constexpr int tolerance = 12;  // per component, in 8-bit steps

int distance(const uint8_t* p, const DacColour& c) {
    const int dr = p[0] - dac_to_byte(c.r), dg = p[1] - dac_to_byte(c.g), db = p[2] - dac_to_byte(c.b);
    return dr * dr + dg * dg + db * db;
}

}  // namespace

IndexedImage map_to_palette(const RgbImage& drawing, const DacPalette& palette, int entries,
                            const std::string& what) {
    IndexedImage out(drawing.width, drawing.height);
    for (int y = 0; y < drawing.height; ++y) {
        for (int x = 0; x < drawing.width; ++x) {
            const uint8_t* p = drawing.pixel(x, y);
            int best = 0;
            // The strict comparison keeps the lowest index when two entries are equally near.
            for (int i = 1; i < entries; ++i)
                if (distance(p, palette[i]) < distance(p, palette[best])) best = i;
            // The limit is on the sum of squares, 432, so a single component may be off by 20
            // (400) but not by 21 (441).
            if (distance(p, palette[best]) > 3 * tolerance * tolerance)
                throw std::runtime_error(what + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                         ") is not a palette colour");
            out.at(x, y) = uint8_t(best);
        }
    }
    return out;
}
