// Binary PPM files read.
#include "ppm_file.h"

#include <fstream>
#include <stdexcept>

namespace {

int read_header_number(std::istream& in) {
    in >> std::ws;
    // Comments may stand before any of the numbers, several in a row.
    while (in.peek() == '#') {
        std::string comment;
        std::getline(in, comment);
        in >> std::ws;
    }
    int v = -1;
    in >> v;
    if (!in || v < 0) throw std::runtime_error("bad PPM header");
    return v;
}

}  // namespace

RgbImage read_ppm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::string magic;
    in >> magic;
    if (magic != "P6") throw std::runtime_error(path + ": not a binary PPM");
    const int w = read_header_number(in);
    const int h = read_header_number(in);
    const int maxval = read_header_number(in);
    if (maxval != 255) throw std::runtime_error(path + ": only 8-bit PPM is read");
    // Skipping all whitespace here would swallow first samples whose value happens to be 10 or 32.
    in.get();  // the single whitespace before the samples
    RgbImage image(w, h);
    in.read(reinterpret_cast<char*>(image.bytes.data()), std::streamsize(image.bytes.size()));
    // A short read sets the fail state; bytes after the last sample are ignored.
    if (!in) throw std::runtime_error(path + ": truncated");
    return image;
}
