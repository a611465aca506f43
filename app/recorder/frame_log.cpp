#include "frame_log.h"

FrameLog::FrameLog(const std::filesystem::path& path) {
    if (!path.empty()) file_ = std::make_unique<OutputFile>(path);
    auto header = FrameRecords::file_header();
    write(header.data(), header.size());
}

void FrameLog::write(const void* data, size_t bytes) {
    if (!file_) return;
    hash_.add(static_cast<const uint8_t*>(data), bytes);
    file_->write(data, bytes);
}

std::optional<Sha256::Digest> FrameLog::sha256() const {
    if (!file_) return std::nullopt;
    return Sha256(hash_).finish();
}

void FrameLog::add(const VideoFrame& frame, Nanoseconds time) {
    if (!ok()) return;
    std::array<uint8_t, FrameRecords::record_header_bytes> header;
    bool picture = records_.next(frame, time, header);
    write(header.data(), header.size());
    if (!picture) return;
    write(frame.dac.data(), frame.dac.size());
    write(frame.pixels.data(), frame.pixels.size());
}

bool FrameLog::close() { return !file_ || file_->close(); }
