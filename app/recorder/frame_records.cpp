// frames.raw's file and record headers written and read back.
#include "frame_records.h"

#include <cstring>

#include "little_endian.h"

namespace {
constexpr char magic[8] = {'V', 'G', 'A', 'F', 'R', 'A', 'M', 'E'};

uint64_t get_le(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}
}  // namespace

// Compared as blocks of memory: some standard libraries compare vectors a
// byte at a time, which costs more than the frame's whole record.
bool FrameRecords::same_picture(const VideoFrame& a, const VideoFrame& b) {
    if (a.picture_serial != 0 && a.picture_serial == b.picture_serial) return true;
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

std::array<uint8_t, FrameRecords::record_header_bytes> FrameRecords::record_header(const Header& h) {
    std::array<uint8_t, record_header_bytes> header{};
    uint8_t* at = header.data();
    at = put_le<uint64_t>(at, h.number);
    at = put_le<uint64_t>(at, h.time_ns);
    at = put_le<uint8_t>(at, h.kind);
    at = put_le<uint8_t>(at, h.repeat ? 1 : 0);
    at = put_le<uint16_t>(at, h.display_start);
    at = put_le<uint16_t>(at, h.width);
    put_le<uint16_t>(at, h.height);
    return header;
}

FrameFile::FrameFile(const std::filesystem::path& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        error_ = "cannot open " + path.string();
        return;
    }
    uint8_t header[FrameRecords::file_header_bytes];
    if (std::fread(header, 1, sizeof header, file_) != sizeof header ||
        std::memcmp(header, magic, sizeof magic) != 0 || get_le(header + 8, 4) != FrameRecords::version)
        error_ = path.string() + " is not a frames.raw of version " + std::to_string(FrameRecords::version);
}

FrameFile::~FrameFile() {
    if (file_) std::fclose(file_);
}

bool FrameFile::next(RecordedFrame& frame) {
    if (!error_.empty()) return false;
    uint8_t head[FrameRecords::record_header_bytes];
    size_t got = std::fread(head, 1, sizeof head, file_);
    if (got == 0) return false;
    if (got != sizeof head) {
        error_ = "the last record is cut short";
        return false;
    }
    frame.number = get_le(head, 8);
    frame.time_ns = get_le(head + 8, 8);
    frame.kind = head[16];
    frame.repeat = head[17] != 0;
    if (frame.repeat) {
        // Size, start and DAC stay those of the picture before.
        if (!have_picture_) {
            error_ = "the first record repeats a picture that was never given";
            return false;
        }
        return true;
    }
    frame.display_start = static_cast<uint16_t>(get_le(head + 18, 2));
    frame.width = static_cast<uint16_t>(get_le(head + 20, 2));
    frame.height = static_cast<uint16_t>(get_le(head + 22, 2));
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
