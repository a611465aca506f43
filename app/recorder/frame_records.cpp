// frames.raw's records of what changed, made from the frames and applied
// again as the file is read back.
#include "frame_records.h"

#include <cstring>

#include "little_endian.h"

namespace {
constexpr char magic[8] = {'V', 'G', 'A', 'F', 'R', 'A', 'M', 'E'};
constexpr size_t dac_entries = 256;

uint64_t get_le(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// Where two rows that differ first differ, and one past where they last
// do, eight bytes at a time (the host is little-endian: the first byte is
// the lowest).
size_t first_difference(const uint8_t* a, const uint8_t* b, size_t size) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return i + static_cast<size_t>(__builtin_ctzll(x ^ y)) / 8;
    }
    while (a[i] == b[i]) ++i;
    return i;
}

size_t end_of_difference(const uint8_t* a, const uint8_t* b, size_t size) {
    size_t i = size;
    for (; i >= 8; i -= 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i - 8, 8);
        std::memcpy(&y, b + i - 8, 8);
        if (x != y) return i - static_cast<size_t>(__builtin_clzll(x ^ y)) / 8;
    }
    while (a[i - 1] == b[i - 1]) --i;
    return i;
}

uint8_t* record_header(uint8_t* at, uint64_t number, uint64_t time_ns, uint8_t kind, bool repeat,
                       uint16_t display_start, uint16_t width, uint16_t height) {
    at = put_le<uint64_t>(at, number);
    at = put_le<uint64_t>(at, time_ns);
    at = put_le<uint8_t>(at, kind);
    at = put_le<uint8_t>(at, repeat ? 1 : 0);
    at = put_le<uint16_t>(at, display_start);
    at = put_le<uint16_t>(at, width);
    return put_le<uint16_t>(at, height);
}

uint8_t* row_header(uint8_t* at, size_t row, size_t first, size_t count) {
    at = put_le<uint16_t>(at, static_cast<uint16_t>(row));
    at = put_le<uint16_t>(at, static_cast<uint16_t>(first));
    return put_le<uint16_t>(at, static_cast<uint16_t>(count));
}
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

// One pass over the rows: each is compared with the picture before, and
// only what differs is written down and taken into that picture.
size_t FrameRecords::encode(const VideoFrame& frame, Nanoseconds time) {
    const size_t width = frame.width, height = frame.height;
    const size_t most = record_header_bytes + counts_bytes + dac_entries * dac_entry_bytes +
                        height * (row_header_bytes + width);
    if (record_.size() < most) record_.resize(most);
    uint8_t* const start = record_.data();
    const auto kind = static_cast<uint8_t>(frame.kind);
    const bool same_size = have_previous_ && previous_.width == frame.width && previous_.height == frame.height;
    const bool same_serial = have_previous_ && frame.picture_serial != 0 &&
                             frame.picture_serial == previous_.picture_serial;
    previous_.picture_serial = frame.picture_serial;
    if (same_serial) {
        record_header(start, frame.number, static_cast<uint64_t>(time), kind, true, frame.display_start,
                      frame.width, frame.height);
        return record_header_bytes;
    }

    // A new size starts from a picture of index 0; the DAC goes on.
    if (!same_size) {
        previous_.pixels.assign(width * height, 0);
        previous_.width = frame.width;
        previous_.height = frame.height;
    }
    uint8_t* at = start + record_header_bytes + counts_bytes;
    size_t entries = 0;
    if (std::memcmp(frame.dac.data(), previous_.dac.data(), frame.dac.size()) != 0) {
        for (size_t entry = 0; entry < dac_entries; ++entry) {
            const uint8_t* colour = &frame.dac[entry * 3];
            uint8_t* before = &previous_.dac[entry * 3];
            if (std::memcmp(colour, before, 3) == 0) continue;
            *at++ = static_cast<uint8_t>(entry);
            std::memcpy(at, colour, 3);
            std::memcpy(before, colour, 3);
            at += 3;
            ++entries;
        }
    }
    size_t rows = 0;
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = &frame.pixels[y * width];
        uint8_t* before = &previous_.pixels[y * width];
        if (std::memcmp(row, before, width) == 0) continue;
        ++rows;
        if (y > 0 && std::memcmp(row, row - width, width) == 0) {
            at = row_header(at, y, 0, 0);  // the row above again
            std::memcpy(before, row, width);
            continue;
        }
        const size_t first = first_difference(row, before, width);
        const size_t count = end_of_difference(row, before, width) - first;
        at = row_header(at, y, first, count);
        std::memcpy(at, row + first, count);
        std::memcpy(before + first, row + first, count);
        at += count;
    }

    const bool repeat = same_size && entries == 0 && rows == 0 && frame.kind == previous_.kind &&
                        frame.display_start == previous_.display_start;
    previous_.kind = frame.kind;
    previous_.display_start = frame.display_start;
    have_previous_ = true;
    uint8_t* counts = record_header(start, frame.number, static_cast<uint64_t>(time), kind, repeat,
                                    frame.display_start, frame.width, frame.height);
    if (repeat) return record_header_bytes;
    counts = put_le<uint16_t>(counts, static_cast<uint16_t>(entries));
    put_le<uint16_t>(counts, static_cast<uint16_t>(rows));
    return static_cast<size_t>(at - start);
}

std::vector<uint8_t> FrameRecords::whole_record(const RecordedFrame& r) {
    const size_t width = r.width, height = r.height;
    std::vector<uint8_t> bytes(record_header_bytes);
    record_header(bytes.data(), r.number, r.time_ns, r.kind, r.repeat, r.display_start, r.width, r.height);
    if (r.repeat) return bytes;
    bytes.resize(record_header_bytes + counts_bytes + dac_entries * dac_entry_bytes +
                 height * (row_header_bytes + width));
    uint8_t* at = put_le<uint16_t>(&bytes[record_header_bytes], static_cast<uint16_t>(dac_entries));
    at = put_le<uint16_t>(at, static_cast<uint16_t>(height));
    for (size_t entry = 0; entry < dac_entries; ++entry) {
        *at++ = static_cast<uint8_t>(entry);
        std::memcpy(at, &r.dac[entry * 3], 3);
        at += 3;
    }
    for (size_t y = 0; y < height; ++y) {
        at = row_header(at, y, 0, width);
        std::memcpy(at, &r.pixels[y * width], width);
        at += width;
    }
    return bytes;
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

bool FrameFile::read(void* into, size_t bytes) { return std::fread(into, 1, bytes, file_) == bytes; }

bool FrameFile::damaged(uint64_t number, const std::string& what) {
    error_ = "frame " + std::to_string(number) + " " + what;
    return false;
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
    const uint64_t number = get_le(head, 8);
    const bool repeat = head[17] != 0;
    if (repeat) {
        // Size, start and DAC stay those of the picture before.
        if (!have_picture_) return damaged(number, "repeats a picture that was never given");
    } else {
        const auto width = static_cast<uint16_t>(get_le(head + 20, 2));
        const auto height = static_cast<uint16_t>(get_le(head + 22, 2));
        if (width == 0 || height == 0 || width > scan_width || height > scan_height || scan_width % width != 0 ||
            scan_height % height != 0)
            return damaged(number,
                           "has an unexpected size " + std::to_string(width) + "x" + std::to_string(height));
        // A new size starts from a picture of index 0; the DAC goes on.
        if (!have_picture_ || width != picture_.width || height != picture_.height) {
            picture_.width = width;
            picture_.height = height;
            picture_.pixels.assign(size_t{width} * height, 0);
        }
        picture_.display_start = static_cast<uint16_t>(get_le(head + 18, 2));
        if (!apply_changes(number)) return false;
        have_picture_ = true;
    }
    frame = picture_;
    frame.number = number;
    frame.time_ns = get_le(head + 8, 8);
    frame.kind = head[16];
    frame.repeat = repeat;
    return true;
}

// The DAC entries and the rows a record changes, each in order and inside
// the picture.
bool FrameFile::apply_changes(uint64_t number) {
    uint8_t counts[FrameRecords::counts_bytes];
    if (!read(counts, sizeof counts)) return damaged(number, "is cut short");
    const size_t entries = get_le(counts, 2), rows = get_le(counts + 2, 2);
    const size_t width = picture_.width, height = picture_.height;
    if (entries > 256 || rows > height) return damaged(number, "counts more changes than its picture has");
    int last_entry = -1;
    for (size_t i = 0; i < entries; ++i) {
        uint8_t entry[FrameRecords::dac_entry_bytes];
        if (!read(entry, sizeof entry)) return damaged(number, "is cut short");
        if (entry[0] <= last_entry) return damaged(number, "changes a DAC entry out of order");
        last_entry = entry[0];
        std::memcpy(&picture_.dac[entry[0] * 3u], entry + 1, 3);
    }
    long last_row = -1;
    for (size_t i = 0; i < rows; ++i) {
        uint8_t row_head[FrameRecords::row_header_bytes];
        if (!read(row_head, sizeof row_head)) return damaged(number, "is cut short");
        const size_t y = get_le(row_head, 2), first = get_le(row_head + 2, 2), count = get_le(row_head + 4, 2);
        if (static_cast<long>(y) <= last_row || y >= height)
            return damaged(number, "changes a row out of order or outside its picture");
        last_row = static_cast<long>(y);
        uint8_t* row = &picture_.pixels[y * width];
        if (count == 0) {
            if (y == 0) return damaged(number, "repeats the row above its top row");
            if (first != 0) return damaged(number, "repeats the row above from a pixel other than the first");
            std::memcpy(row, row - width, width);
        } else if (first + count > width) {
            return damaged(number, "changes pixels outside its row");
        } else if (!read(row + first, count)) {
            return damaged(number, "is cut short");
        }
    }
    return true;
}
