// The PNG writer: what a decoder reads back is the frame's pixels in the
// DAC's colours widened to 8 bits, compressed; a file that cannot be
// written is named in the error.
#include "app/recorder/png_writer.h"

#include <png.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/temp_folder/temp_folder.h"

namespace {
namespace fs = std::filesystem;

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Decoded decode(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded d;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return d;
    image.format = PNG_FORMAT_RGB;
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) return {};
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    return d;
}

VideoFrame frame(uint16_t width, uint16_t height) {
    VideoFrame f;
    f.width = width;
    f.height = height;
    f.pixels.resize(size_t{width} * height);
    for (size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = static_cast<uint8_t>((i / 7) % 4);
    const uint8_t dac[4][3] = {{0, 0, 0}, {63, 0, 0}, {0, 32, 0}, {1, 2, 63}};
    for (int e = 0; e < 4; ++e)
        for (int c = 0; c < 3; ++c) f.dac[size_t(e) * 3 + c] = dac[e][c];
    return f;
}

TEST(PngWriter, ReadsBackAsTheFramesPixelsInEightBitColours) {
    TempFolder temp("png-writer");
    for (auto [w, h] : {std::pair<uint16_t, uint16_t>{320, 200}, {320, 400}, {640, 400}}) {
        const VideoFrame f = frame(w, h);
        const fs::path path = temp.path() / "frame.png";
        ASSERT_EQ(write_png(path, f), "");
        const Decoded d = decode(path);
        ASSERT_EQ(d.width, w);
        ASSERT_EQ(d.height, h);
        // 6-bit components become 8 bits as c << 2 | c >> 4: 63 is 255, 32 is 130, 2 is 8.
        const uint8_t eight[4][3] = {{0, 0, 0}, {255, 0, 0}, {0, 130, 0}, {4, 8, 255}};
        for (size_t i = 0; i < f.pixels.size(); ++i)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(d.rgb[i * 3 + c], eight[f.pixels[i]][c]) << w << "x" << h << " pixel " << i;
        // Compressed: a picture of four colours in stripes is far smaller than its raw bytes.
        EXPECT_LT(fs::file_size(path), f.pixels.size() * 3 / 20) << w << "x" << h;
    }
}

TEST(PngWriter, NamesAFileItCannotWrite) {
    const std::string error = write_png("/nonexistent-folder/frame.png", frame(320, 200));
    EXPECT_NE(error.find("/nonexistent-folder/frame.png"), std::string::npos) << error;
    const std::vector<uint8_t> rgb(3 * 4 * 4, 0);
    EXPECT_NE(write_rgb_png("/nonexistent-folder/x.png", 4, 4, rgb.data()), "");
}

}  // namespace
