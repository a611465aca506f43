#include "frame_log.h"

#include <array>

namespace {
template <typename T>
void put(std::vector<uint8_t>& out, T v) {
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
}

bool same_picture(const VideoFrame& a, const VideoFrame& b) {
    return a.kind == b.kind && a.display_start == b.display_start && a.width == b.width &&
           a.height == b.height && a.dac == b.dac && a.pixels == b.pixels;
}
}  // namespace

FrameLog::FrameLog(const std::filesystem::path& path) : file_(path) {
    std::vector<uint8_t> header(magic, magic + 8);
    put<uint32_t>(header, version);
    put<uint32_t>(header, 0);
    file_.write(header.data(), header.size());
}

void FrameLog::add(const VideoFrame& frame, Nanoseconds time) {
    if (!file_.ok()) return;
    bool repeat = have_previous_ && same_picture(frame, previous_);
    std::vector<uint8_t> record;
    put<uint64_t>(record, frame.number);
    put<uint64_t>(record, static_cast<uint64_t>(time));
    put<uint8_t>(record, static_cast<uint8_t>(frame.kind));
    put<uint8_t>(record, repeat ? 1 : 0);
    put<uint16_t>(record, frame.display_start);
    put<uint16_t>(record, frame.width);
    put<uint16_t>(record, frame.height);
    file_.write(record.data(), record.size());
    if (repeat) {
        ++repeats_;
        return;
    }
    file_.write(frame.dac.data(), frame.dac.size());
    file_.write(frame.pixels.data(), frame.pixels.size());
    previous_ = frame;
    have_previous_ = true;
}
