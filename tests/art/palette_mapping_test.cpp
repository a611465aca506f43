// The palette mapping: drawing colours to their entries, strangers refused.
#include <gtest/gtest.h>

#include "end_palette.h"
#include "palette_mapping.h"

namespace {

RgbImage one_pixel(uint8_t r, uint8_t g, uint8_t b) {
    RgbImage image(1, 1);
    image.bytes = {r, g, b};
    return image;
}

TEST(PaletteMapping, DrawingColoursBecomeTheirEntries) {
    struct Case {
        uint8_t r, g, b;
        uint8_t entry;
    };
    // The drawing's colours as written in the SVG, and a white rendered as 252.
    for (const Case& c : {Case{255, 255, 255, 0}, Case{252, 252, 252, 0}, Case{0, 0, 0, 1},
                          Case{0x70, 0x70, 0xC0, 2}, Case{0xB0, 0xB0, 0xB0, 3}}) {
        const IndexedImage out = map_to_palette(one_pixel(c.r, c.g, c.b), end_palette(), end_colour_count, "t");
        EXPECT_EQ(out.at(0, 0), c.entry) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST(PaletteMapping, AColourOutsideThePaletteIsAnError) {
    EXPECT_THROW(map_to_palette(one_pixel(255, 0, 0), end_palette(), end_colour_count, "t"), std::runtime_error);
    // Anti-aliased grey between white and black: the drawing lost its crisp edges.
    EXPECT_THROW(map_to_palette(one_pixel(128, 128, 128), end_palette(), end_colour_count, "t"),
                 std::runtime_error);
}

}  // namespace
