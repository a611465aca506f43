// PNG through libpng's simplified interface, encoded in memory and written
// through OutputFile, so that every write is checked as the recorder's others are.
#include "png_writer.h"

#include <png.h>

#include <vector>

#include "output_file.h"

std::string write_rgb_png(const std::filesystem::path& path, int width, int height, const uint8_t* rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    std::vector<uint8_t> png;
    // The first call measures, the second encodes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb, 0, nullptr)) {
        png.resize(size);
        if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb, 0, nullptr)) png.clear();
    }
    if (png.empty()) return "cannot encode " + path.string() + " as PNG: " + image.message;
    OutputFile file(path);
    file.write(png.data(), size);
    file.close();
    return file.error();
}

std::string write_png(const std::filesystem::path& path, const VideoFrame& frame) {
    std::vector<uint8_t> rgb;
    rgb.reserve(frame.pixels.size() * 3);
    for (uint8_t index : frame.pixels) {
        const uint32_t colour = frame.rgb(index);
        rgb.push_back(static_cast<uint8_t>(colour >> 16));
        rgb.push_back(static_cast<uint8_t>(colour >> 8));
        rgb.push_back(static_cast<uint8_t>(colour));
    }
    return write_rgb_png(path, frame.width, frame.height, rgb.data());
}
