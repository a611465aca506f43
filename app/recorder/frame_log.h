#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "output_file.h"
#include "platform/host/devices/video_frame.h"
#include "platform/host/machine/clock.h"

// Every displayed frame, raw, into one file (layout in README.md): a file
// header, then per frame a record header and, unless the picture is the
// previous one again, the DAC and the pixels.
class FrameLog {
public:
    static constexpr char magic[8] = {'V', 'G', 'A', 'F', 'R', 'A', 'M', 'E'};
    static constexpr uint32_t version = 1;

    explicit FrameLog(const std::filesystem::path& path);

    void add(const VideoFrame& frame, Nanoseconds time);
    bool close() { return file_.close(); }
    const OutputFile& file() const { return file_; }
    uint64_t repeats() const { return repeats_; }

private:
    OutputFile file_;
    bool have_previous_ = false;
    VideoFrame previous_;
    uint64_t repeats_ = 0;
};
