// Indexed pictures turned into RGB by their palettes.
#include "indexed_image.h"

RgbImage to_rgb(const IndexedImage& image, const DacPalette& palette) {
    RgbImage out(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const DacColour& c = palette[image.at(x, y)];
            uint8_t* p = out.pixel(x, y);
            p[0] = dac_to_byte(c.r);
            p[1] = dac_to_byte(c.g);
            p[2] = dac_to_byte(c.b);
        }
    }
    return out;
}
