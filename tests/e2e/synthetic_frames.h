// Small frames.raw files and PPM pictures made up by the tests of the
// video and screenshot tools.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SyntheticFrame {
    double seconds = 0;
    uint8_t kind = 1;  // 0 text, 1 mode 13h, 2 the unchained mode
    bool repeat = false;
    uint16_t width = 320, height = 200;
    std::vector<uint8_t> dac = std::vector<uint8_t>(768, 0);
    std::vector<uint8_t> pixels;  // width x height; empty: all index 0
};

// One picture filled with palette index 1, whose colour is red, green, blue (0..63).
SyntheticFrame solid_frame(double seconds, uint8_t red, uint8_t green, uint8_t blue);
// The same in the unchained mode, 320 x 400.
SyntheticFrame unchained_frame(double seconds, uint8_t red, uint8_t green, uint8_t blue);
// A text-mode frame, 640 x 400.
SyntheticFrame text_frame(double seconds = 0);

// The file header and the records, numbered from 0. Returns the bytes so
// that tests can cut them short.
std::string frames_raw(const std::vector<SyntheticFrame>& frames);
void write_file(const std::filesystem::path& path, const std::string& bytes);

// A binary PPM of one colour (0..255).
void write_solid_ppm(const std::filesystem::path& path, int width, int height, uint8_t red, uint8_t green,
                     uint8_t blue);
