// The layout of frames.raw (described in README.md), its one writer and its
// one reader: a file header, then per frame a record of what changed from
// the picture before it (DAC entries, a span of pixels per row, rows that
// repeat the row above), or that nothing did. The recorder, the web page's
// record mode, the video tool and the tests all go through here.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/devices/video_frame.h"
#include "platform/host/machine/clock.h"

// One frame as the file gives it back: the whole picture, whatever its
// record held.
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

// Writes the bytes of frames.raw, a record at a time, to
// write(const uint8_t*, size_t), wherever they go (a file, a digest, the page).
class FrameRecords {
public:
    static constexpr uint32_t version = 2;
    static constexpr size_t file_header_bytes = 16;
    static constexpr size_t record_header_bytes = 24;  // all a repeat holds
    static constexpr size_t counts_bytes = 4;          // DAC entries and rows that follow
    static constexpr size_t dac_entry_bytes = 4;       // entry, red, green, blue
    static constexpr size_t row_header_bytes = 6;      // row, first pixel, pixels

    template <typename Write>
    static void write_file_header(Write&& write) {
        const auto header = file_header();
        write(header.data(), header.size());
    }

    // The next displayed frame's record, in one piece: what changed from
    // the frame before, or a repeat when it shows the same picture.
    template <typename Write>
    void write(const VideoFrame& frame, Nanoseconds time, Write&& write) {
        size_t bytes = encode(frame, time);
        write(record_.data(), bytes);
    }

    // A record that stands on its own, its repeat flag as given: the whole
    // picture (every DAC entry, every row), or a repeat that holds none.
    // For files made up by hand.
    template <typename Write>
    static void write(const RecordedFrame& record, Write&& write) {
        const std::vector<uint8_t> bytes = whole_record(record);
        write(bytes.data(), bytes.size());
    }

    // Whether two frames show the same picture (a record of the second is a repeat).
    static bool same_picture(const VideoFrame& a, const VideoFrame& b);

private:
    static std::array<uint8_t, file_header_bytes> file_header();
    static std::vector<uint8_t> whole_record(const RecordedFrame& record);
    // The frame's record into record_; its size.
    size_t encode(const VideoFrame& frame, Nanoseconds time);

    std::vector<uint8_t> record_;  // room for the largest record of the frame's size
    bool have_previous_ = false;
    VideoFrame previous_;  // the picture as the records so far give it
};

// The display's grid of scan lines, 640x400: every frame's size divides it evenly.
constexpr int scan_width = 640;
constexpr int scan_height = 400;

// Reads frames.raw one record at a time, each frame whole: the changes a
// record holds are applied to the picture before. A size that does not
// divide the scan grid, or a change that lies outside the picture or out of
// order, is damage.
class FrameFile {
public:
    explicit FrameFile(const std::filesystem::path& path);
    ~FrameFile();
    FrameFile(const FrameFile&) = delete;
    FrameFile& operator=(const FrameFile&) = delete;

    // Empty when the file opened and its header is right.
    const std::string& error() const { return error_; }

    // The next frame into frame; false at the end or on a damaged record
    // (then error() says why).
    bool next(RecordedFrame& frame);

private:
    bool read(void* into, size_t bytes);
    bool damaged(uint64_t number, const std::string& what);
    bool apply_changes(uint64_t number);

    std::FILE* file_ = nullptr;
    std::string error_;
    bool have_picture_ = false;
    RecordedFrame picture_;  // the last picture given, which the next record changes
};
