/*
 * Makes the tests' input files: recordings built as a byte string, and PPM pictures of one colour.
 * A frame from solid_frame, or one filled in by hand, goes through frames_raw, which lays down its
 * numbers with put, and write_file stores the result.
 */
#include "synthetic_frames.h"

#include <cmath>
#include <fstream>

namespace {
// Lowest byte first, whatever the host's own order: 320 in two bytes becomes 40h 01h.
void put(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}
}  // namespace

SyntheticFrame solid_frame(double seconds, uint8_t red, uint8_t green, uint8_t blue) {
    SyntheticFrame frame;
    frame.seconds = seconds;
    // A palette entry takes three bytes, so index 1 starts at byte 3.
    frame.dac[3] = red;
    frame.dac[4] = green;
    frame.dac[5] = blue;
    frame.pixels.assign(size_t{frame.width} * frame.height, 1);
    return frame;
}

std::string frames_raw(const std::vector<SyntheticFrame>& frames) {
    std::string out = "VGAFRAME";
    put(out, 1, 4);
    put(out, 0, 4);
    uint64_t number = 0;
    for (const SyntheticFrame& frame : frames) {
        put(out, number++, 8);
        // Times are stored as whole nanoseconds, rounded: 1/70 s becomes 14285714.
        put(out, static_cast<uint64_t>(std::llround(frame.seconds * 1e9)), 8);
        put(out, frame.kind, 1);
        put(out, frame.repeat ? 1 : 0, 1);
        put(out, 0, 2);
        put(out, frame.width, 2);
        put(out, frame.height, 2);
        // A repeated frame ends after its 24 bytes of numbers, with neither palette nor pixels.
        if (frame.repeat) continue;
        out.append(frame.dac.begin(), frame.dac.end());
        if (frame.pixels.empty()) out.append(size_t{frame.width} * frame.height, '\0');
        else out.append(frame.pixels.begin(), frame.pixels.end());
    }
    return out;
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void write_solid_ppm(const std::filesystem::path& path, int width, int height, uint8_t red, uint8_t green,
                     uint8_t blue) {
    // The comment line makes read_ppm skip one in each picture written here.
    std::string bytes = "P6\n# made by a test\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int i = 0; i < width * height; ++i) {
        bytes.push_back(static_cast<char>(red));
        bytes.push_back(static_cast<char>(green));
        bytes.push_back(static_cast<char>(blue));
    }
    write_file(path, bytes);
}
