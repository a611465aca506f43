/*
 * Passes headers and pictures alike through write(), so the digest takes the bytes in file order.
 */
#include "frame_log.h"

FrameLog::FrameLog(const std::filesystem::path& path) : file_(path) {
    auto header = FrameRecords::file_header();
    write(header.data(), header.size());
}

void FrameLog::write(const void* data, size_t bytes) {
    hash_.add(static_cast<const uint8_t*>(data), bytes);
    file_.write(data, bytes);
}

void FrameLog::add(const VideoFrame& frame, Nanoseconds time) {
    if (!ok()) return;
    std::array<uint8_t, FrameRecords::record_header_bytes> header;
    bool picture = records_.next(frame, time, header);
    write(header.data(), header.size());
    // A repeat ends with its 24-byte header; its DAC and pixels are those of an earlier record.
    if (!picture) return;
    write(frame.dac.data(), frame.dac.size());
    write(frame.pixels.data(), frame.pixels.size());
}
