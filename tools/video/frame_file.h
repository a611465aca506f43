#pragma once
// Reads the recorder's frames.raw one record at a time. A record that
// repeats the picture before it comes back with that picture filled in, so
// every frame read is whole.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct RecordedFrame {
    uint64_t number = 0;
    uint64_t time_ns = 0;  // virtual time of the retrace that showed it
    uint8_t kind = 0;      // 0 text, 1 mode 13h, 2 the unchained mode
    bool repeat = false;   // the same picture as the frame before
    uint16_t display_start = 0;
    uint16_t width = 0, height = 0;
    std::array<uint8_t, 768> dac{};  // 6-bit red, green, blue per entry
    std::vector<uint8_t> pixels;     // palette indices, width x height

    double seconds() const { return static_cast<double>(time_ns) * 1e-9; }
};

class FrameFile {
public:
    explicit FrameFile(const std::filesystem::path& path);
    ~FrameFile();
    FrameFile(const FrameFile&) = delete;
    FrameFile& operator=(const FrameFile&) = delete;

    // Empty when the file opened and its header is right.
    const std::string& error() const { return error_; }

    // The next record into frame; false at the end or on a damaged record
    // (then error() says why).
    bool next(RecordedFrame& frame);

private:
    std::FILE* file_ = nullptr;
    std::string error_;
    bool have_picture_ = false;
};

// The frame's DAC as 8-bit red, green, blue.
std::array<uint8_t, 768> rgb_palette(const RecordedFrame& frame);

// The picture as 8-bit RGB at its own size.
void to_rgb(const RecordedFrame& frame, std::vector<uint8_t>& rgb);

// The picture as 8-bit RGB on the 640x400 grid of the display's scan lines:
// a 320x200 frame doubled both ways, 320x400 doubled across, 640x400 as it is.
constexpr int scan_width = 640;
constexpr int scan_height = 400;
void to_scan_rgb(const RecordedFrame& frame, std::vector<uint8_t>& rgb);
