/*
 * Decodes recorded frames from a binary stream and expands their palette indices to RGB. The
 * constructor checks the file header, then each next() reads a fixed 24-byte head and, unless the
 * record is a repeat, the DAC and pixels after it. The first error is kept in error_ and stops all
 * later reads. The RGB functions rely on the sizes next() has accepted.
 */
#include "frame_file.h"

#include <cstring>

namespace {
// The last byte is taken first and ends up highest: bytes 34 12 give 0x1234.
uint64_t little_endian(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// Six DAC bits to eight, so that 63 becomes 255.
uint8_t widen(uint8_t component) {
    // The mask drops the two high bits; then the top two of the six fill the low end, so 32
    // becomes 128 | 2 = 130.
    component &= 63;
    return static_cast<uint8_t>(component << 2 | component >> 4);
}
}  // namespace

FrameFile::FrameFile(const std::filesystem::path& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        error_ = "cannot open " + path.string();
        return;
    }
    uint8_t header[16];
    if (std::fread(header, 1, sizeof header, file_) != sizeof header || std::memcmp(header, "VGAFRAME", 8) != 0 ||
        little_endian(header + 8, 4) != 1)
        error_ = path.string() + " is not a frames.raw of version 1";
}

FrameFile::~FrameFile() {
    if (file_) std::fclose(file_);
}

bool FrameFile::next(RecordedFrame& frame) {
    // Also keeps fread from a null file_ after a failed open.
    if (!error_.empty()) return false;
    uint8_t head[24];
    size_t got = std::fread(head, 1, sizeof head, file_);
    // Nothing read counts as the end, so error_ stays empty; a partial head is damage.
    if (got == 0) return false;
    if (got != sizeof head) {
        error_ = "the last record is cut short";
        return false;
    }
    frame.number = little_endian(head, 8);
    frame.time_ns = little_endian(head + 8, 8);
    frame.kind = head[16];
    frame.repeat = head[17] != 0;
    // Nothing is copied for a repeat: the caller must pass the same frame object each time, with
    // its picture untouched.
    if (frame.repeat) {
        // Size, start and DAC stay those of the picture before.
        if (!have_picture_) {
            error_ = "the first record repeats a picture that was never given";
            return false;
        }
        return true;
    }
    frame.display_start = static_cast<uint16_t>(little_endian(head + 18, 2));
    frame.width = static_cast<uint16_t>(little_endian(head + 20, 2));
    frame.height = static_cast<uint16_t>(little_endian(head + 22, 2));
    // Zero is ruled out before the modulo. Exact divisors give to_scan_rgb whole-number scales.
    if (frame.width == 0 || frame.height == 0 || frame.width > scan_width || frame.height > scan_height ||
        scan_width % frame.width != 0 || scan_height % frame.height != 0) {
        error_ = "frame " + std::to_string(frame.number) + " has an unexpected size " +
                 std::to_string(frame.width) + "x" + std::to_string(frame.height);
        return false;
    }
    frame.pixels.resize(size_t{frame.width} * frame.height);
    if (std::fread(frame.dac.data(), 1, frame.dac.size(), file_) != frame.dac.size() ||
        std::fread(frame.pixels.data(), 1, frame.pixels.size(), file_) != frame.pixels.size()) {
        error_ = "frame " + std::to_string(frame.number) + " is cut short";
        return false;
    }
    have_picture_ = true;
    return true;
}

std::array<uint8_t, 768> rgb_palette(const RecordedFrame& frame) {
    std::array<uint8_t, 768> colours;
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = widen(frame.dac[i]);
    return colours;
}

void to_rgb(const RecordedFrame& frame, std::vector<uint8_t>& rgb) {
    const std::array<uint8_t, 768> colours = rgb_palette(frame);
    rgb.resize(frame.pixels.size() * 3);
    uint8_t* out = rgb.data();
    for (uint8_t index : frame.pixels) {
        // Index 255 starts at 765, so its three bytes end at 767, the last in the table.
        const uint8_t* colour = &colours[size_t{index} * 3];
        *out++ = colour[0];
        *out++ = colour[1];
        *out++ = colour[2];
    }
}

void to_scan_rgb(const RecordedFrame& frame, std::vector<uint8_t>& rgb) {
    rgb.resize(size_t{scan_width} * scan_height * 3);
    const std::array<uint8_t, 768> colours = rgb_palette(frame);
    const int across = scan_width / frame.width;
    const int down = scan_height / frame.height;
    uint8_t* out = rgb.data();
    for (int y = 0; y < scan_height; ++y) {
        const uint8_t* row = frame.pixels.data() + size_t(y / down) * frame.width;
        for (int x = 0; x < scan_width; ++x) {
            const uint8_t* colour = &colours[size_t{row[x / across]} * 3];
            *out++ = colour[0];
            *out++ = colour[1];
            *out++ = colour[2];
        }
    }
}
