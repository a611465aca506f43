// Binary PPM pictures read, and their thumbnails of mean colours.
#include "rgb_image.h"

#include <cmath>
#include <fstream>

namespace {
// The next header number of a PPM, skipping white space and comments.
bool header_number(std::istream& in, int& value) {
    for (;;) {
        // Peeking leaves the first digit in the stream for the extraction below. At the end of the
        // file it matches no branch, so the loop ends and the extraction fails.
        int c = in.peek();
        if (c == '#') {
            std::string comment;
            std::getline(in, comment);
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            in.get();
        } else {
            break;
        }
    }
    return static_cast<bool>(in >> value);
}
}  // namespace

std::optional<RgbImage> read_ppm(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    char magic[2] = {};
    in.read(magic, 2);
    RgbImage image;
    int maximum = 0;
    if (magic[0] != 'P' || magic[1] != '6' || !header_number(in, image.width) || !header_number(in, image.height) ||
        !header_number(in, maximum) || maximum != 255 || image.width <= 0 || image.height <= 0) {
        error = path.string() + " is not a binary PPM with 8-bit samples";
        return std::nullopt;
    }
    // Exactly one byte goes: skipping all white space here would also swallow leading samples of
    // value 10 or 32.
    in.get();  // the single white space before the samples
    image.rgb.resize(size_t(image.width) * image.height * 3);
    if (!in.read(reinterpret_cast<char*>(image.rgb.data()), std::streamsize(image.rgb.size()))) {
        error = path.string() + " is cut short";
        return std::nullopt;
    }
    return image;
}

Thumbnail make_thumbnail(const uint8_t* rgb, int width, int height) {
    Thumbnail thumb(size_t{thumb_columns} * thumb_rows * 3, 0.0f);
    std::vector<int> counts(size_t{thumb_columns} * thumb_rows, 0);
    std::vector<double> sums(thumb.size(), 0.0);
    for (int y = 0; y < height; ++y) {
        const int row = y * thumb_rows / height;
        for (int x = 0; x < width; ++x) {
            // Integer scaling keeps the index inside the grid: at width 640, x = 0 to 15 fall in
            // column 0 and x = 639 in 639 * 40 / 640 = 39.
            const size_t cell = size_t(row) * thumb_columns + size_t(x * thumb_columns / width);
            const uint8_t* pixel = rgb + (size_t(y) * width + x) * 3;
            for (int c = 0; c < 3; ++c) sums[cell * 3 + c] += pixel[c];
            ++counts[cell];
        }
    }
    for (size_t cell = 0; cell < counts.size(); ++cell) {
        if (counts[cell] == 0) continue;  // a picture smaller than the grid
        for (int c = 0; c < 3; ++c) thumb[cell * 3 + c] = static_cast<float>(sums[cell * 3 + c] / counts[cell]);
    }
    return thumb;
}

double thumbnail_distance(const Thumbnail& a, const Thumbnail& b) {
    double total = 0;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
        const double dr = a[i] - b[i], dg = a[i + 1] - b[i + 1], db = a[i + 2] - b[i + 2];
        total += std::sqrt(dr * dr + dg * dg + db * db);
    }
    return total / (a.size() / 3);
}
