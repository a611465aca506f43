// Pictures run-length coded as the intro stores them.
#include "picture_encoder.h"

#include <stdexcept>

namespace {

// The length shares its byte with the two flag bits, which leaves six bits for it.
constexpr int max_run = 63;
constexpr uint8_t run_flag = 0xC0;
constexpr uint8_t palette_marker = 0x0C;
constexpr size_t palette_bytes = 768;

void encode_row(const uint8_t* row, int width, std::vector<uint8_t>& out) {
    int x = 0;
    while (x < width) {
        const uint8_t v = row[x];
        int n = 1;
        while (x + n < width && n < max_run && row[x + n] == v) ++n;
        // A lone pixel below C0h is its own code; anything else needs the run form.
        if (n == 1 && v < run_flag) {
            out.push_back(v);
        } else {
            // Seventy pixels of 05h become FF 05 C7 05, and a lone C8h becomes C1 C8.
            out.push_back(uint8_t(run_flag | n));
            out.push_back(v);
        }
        x += n;
    }
}

}  // namespace

std::vector<uint8_t> encode_picture(const IndexedImage& image, const DacPalette& palette) {
    if (image.width != 320 || image.height != 200) throw std::invalid_argument("stored pictures are 320x200");
    std::vector<uint8_t> out;
    for (int y = 0; y < image.height; ++y) encode_row(&image.pixels[size_t(y) * image.width], image.width, out);
    out.push_back(palette_marker);
    for (const DacColour& c : palette) {
        out.push_back(dac_to_byte(c.r));
        out.push_back(dac_to_byte(c.g));
        out.push_back(dac_to_byte(c.b));
    }
    return out;
}

// Valid only for encode_picture's result; a shorter buffer would make the unsigned subtraction
// wrap.
size_t picture_code_bytes(const std::vector<uint8_t>& encoded) { return encoded.size() - palette_bytes - 1; }
