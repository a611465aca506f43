// The recorder's card_trace.bin and audio.wav read back.
#include "recorder_files.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/recorder/card_trace.h"

namespace recording_support {

namespace {
std::vector<uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Low byte first: 34h 12h gives 1234h.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) { return u16(p) | (static_cast<uint32_t>(u16(p + 2)) << 16); }
}  // namespace

CardTraceFile read_card_trace(const std::filesystem::path& path) {
    CardTraceFile trace;
    const std::vector<uint8_t> bytes = file_bytes(path);
    constexpr size_t record_bytes = 16;  // the header is as long as a record
    if (bytes.size() < record_bytes || std::memcmp(bytes.data(), CardTrace::magic, sizeof CardTrace::magic) != 0)
        return trace;
    trace.read = true;
    trace.base_port = u16(&bytes[12]);
    // An incomplete record at the end is left out.
    for (size_t at = record_bytes; at + record_bytes <= bytes.size(); at += record_bytes) {
        const uint8_t* r = &bytes[at];
        // Bit 0 of byte 12 marks a write and bit 1 a 16-bit access, so 3 is a 16-bit write.
        trace.accesses.push_back({u32(r), u32(r + 4), u16(r + 8), u16(r + 10), (r[12] & 1) != 0, (r[12] & 2) != 0});
    }
    return trace;
}

WavFile read_wav(const std::filesystem::path& path) {
    WavFile wav;
    const std::vector<uint8_t> bytes = file_bytes(path);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return wav;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(&bytes[at + 4]);
        const uint8_t* body = &bytes[at + 8];
        // A chunk may claim more bytes than the file still holds; only those present are used.
        const size_t available = std::min<size_t>(size, bytes.size() - at - 8);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && available >= 16) {
            // Accepts PCM (format 1) with two channels of 16 bits.
            wav.read = u16(body) == 1 && u16(body + 2) == 2 && u16(body + 14) == 16;
            wav.rate_hz = u32(body + 4);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // Rounds down to whole samples, so an odd last byte is dropped.
            wav.samples.resize(available / 2);
            std::memcpy(wav.samples.data(), body, wav.samples.size() * 2);
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return wav;
}

}  // namespace recording_support
