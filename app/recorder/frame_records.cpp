/*
 * Lays out the header bytes and decides whether a picture has to be stored again. next() compares
 * each frame with previous_, the last picture it reported as new, and fills the header either way.
 */
#include "frame_records.h"

#include <cstring>

#include "little_endian.h"

namespace {
constexpr char magic[8] = {'V', 'G', 'A', 'F', 'R', 'A', 'M', 'E'};
}  // namespace

// Compared as blocks of memory: some standard libraries compare vectors a
// byte at a time, which costs more than the frame's whole record.
bool FrameRecords::same_picture(const VideoFrame& a, const VideoFrame& b) {
    // Equal non-zero serials settle it at once; zero or differing serials still leave the contents
    // to be compared.
    if (a.picture_serial != 0 && a.picture_serial == b.picture_serial) return true;
    // The pixel sizes are compared before memcmp, which reads a's length from both buffers.
    return a.kind == b.kind && a.display_start == b.display_start && a.width == b.width && a.height == b.height &&
           a.pixels.size() == b.pixels.size() && std::memcmp(a.dac.data(), b.dac.data(), a.dac.size()) == 0 &&
           std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size()) == 0;
}

std::array<uint8_t, FrameRecords::file_header_bytes> FrameRecords::file_header() {
    std::array<uint8_t, file_header_bytes> header{};
    uint8_t* at = header.data();
    for (char c : magic) *at++ = static_cast<uint8_t>(c);
    at = put_le<uint32_t>(at, version);
    put_le<uint32_t>(at, 0);
    return header;
}

bool FrameRecords::next(const VideoFrame& frame, Nanoseconds time,
                        std::array<uint8_t, record_header_bytes>& header) {
    // The first frame has nothing to repeat, so it counts as new.
    bool repeat = have_previous_ && same_picture(frame, previous_);
    uint8_t* at = header.data();
    at = put_le<uint64_t>(at, frame.number);
    at = put_le<uint64_t>(at, static_cast<uint64_t>(time));
    at = put_le<uint8_t>(at, static_cast<uint8_t>(frame.kind));
    at = put_le<uint8_t>(at, repeat ? 1 : 0);
    at = put_le<uint16_t>(at, frame.display_start);
    at = put_le<uint16_t>(at, frame.width);
    put_le<uint16_t>(at, frame.height);
    // previous_ already holds this picture, so the copy is spared.
    if (repeat) return false;
    previous_ = frame;
    have_previous_ = true;
    return true;
}
