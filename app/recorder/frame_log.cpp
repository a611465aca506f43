// frames.raw written as the frames come, its digest taken on the way.
#include "frame_log.h"

FrameLog::FrameLog(const std::filesystem::path& path) : file_(path) {
    FrameRecords::write_file_header([this](const uint8_t* data, size_t bytes) { write(data, bytes); });
}

void FrameLog::write(const uint8_t* data, size_t bytes) {
    hash_.add(data, bytes);
    file_.write(data, bytes);
}

void FrameLog::add(const VideoFrame& frame, Nanoseconds time) {
    if (!ok()) return;
    records_.write(frame, time, [this](const uint8_t* data, size_t bytes) { write(data, bytes); });
}
