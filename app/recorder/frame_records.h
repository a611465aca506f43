// The layout of frames.raw (described in README.md), its one writer and its
// one reader: a file header, then per frame a record header and, unless the
// picture is the previous one again, the frame's DAC and pixels. The
// recorder, the web page's record mode, the video tool and the tests all go
// through here.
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

// One record as the file holds it, a repeat with the picture before filled in.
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

// Writes the bytes of frames.raw in pieces to write(const uint8_t*, size_t),
// wherever they go (a file, a digest, the page).
class FrameRecords {
public:
    static constexpr uint32_t version = 1;
    static constexpr size_t file_header_bytes = 16;
    static constexpr size_t record_header_bytes = 24;

    template <typename Write>
    static void write_file_header(Write&& write) {
        const auto header = file_header();
        write(header.data(), header.size());
    }

    // The next displayed frame's record: a repeat when it shows the
    // picture of the frame before.
    template <typename Write>
    void write(const VideoFrame& frame, Nanoseconds time, Write&& write) {
        const bool repeat = have_previous_ && same_picture(frame, previous_);
        const auto header = record_header({frame.number, static_cast<uint64_t>(time),
                                           static_cast<uint8_t>(frame.kind), repeat, frame.display_start,
                                           frame.width, frame.height});
        write(header.data(), header.size());
        if (repeat) return;
        write(frame.dac.data(), frame.dac.size());
        write(frame.pixels.data(), frame.pixels.size());
        previous_ = frame;
        have_previous_ = true;
    }

    // A record exactly as given, its repeat flag included (a repeat holds
    // no picture): for files made up by hand.
    template <typename Write>
    static void write(const RecordedFrame& record, Write&& write) {
        const auto header = record_header({record.number, record.time_ns, record.kind, record.repeat,
                                           record.display_start, record.width, record.height});
        write(header.data(), header.size());
        if (record.repeat) return;
        write(record.dac.data(), record.dac.size());
        write(record.pixels.data(), record.pixels.size());
    }

    // Whether two frames show the same picture (a record of the second is a repeat).
    static bool same_picture(const VideoFrame& a, const VideoFrame& b);

private:
    struct Header {
        uint64_t number;
        uint64_t time_ns;
        uint8_t kind;
        bool repeat;
        uint16_t display_start, width, height;
    };
    static std::array<uint8_t, file_header_bytes> file_header();
    static std::array<uint8_t, record_header_bytes> record_header(const Header& header);

    bool have_previous_ = false;
    VideoFrame previous_;
};

// The display's grid of scan lines, 640x400: every frame's size divides it evenly.
constexpr int scan_width = 640;
constexpr int scan_height = 400;

// Reads frames.raw one record at a time. A record that repeats the picture
// before it comes back with that picture filled in, so every frame read is
// whole; a size that does not divide the scan grid is damage.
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
