// An 8-bit RGB picture, read from a binary PPM (P6) such as ImageMagick
// writes, and its thumbnail: the mean colour of each cell of a fixed grid,
// which leaves out the small differences of scaling and timing between
// DOSBox's window and the recorded frames.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width x height x 3
};

// Nothing when the file is missing or not a P6 of 8-bit samples; error says why.
std::optional<RgbImage> read_ppm(const std::filesystem::path& path, std::string& error);

constexpr int thumb_columns = 40;
constexpr int thumb_rows = 25;
using Thumbnail = std::vector<float>;  // thumb_columns x thumb_rows x 3, 0..255

Thumbnail make_thumbnail(const uint8_t* rgb, int width, int height);

// Mean over the cells of the distance between their colours, 0 (the same)
// to 441 (black against white everywhere).
double thumbnail_distance(const Thumbnail& a, const Thumbnail& b);
