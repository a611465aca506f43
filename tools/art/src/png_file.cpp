// A preview handed to the one PNG writer, its failure turned into the tool's exception.
#include "png_file.h"

#include <stdexcept>

#include "app/recorder/png_writer.h"

void write_png(const std::string& path, const RgbImage& image) {
    const std::string error = write_rgb_png(path, image.width, image.height, image.bytes.data());
    if (!error.empty()) throw std::runtime_error(error);
}
