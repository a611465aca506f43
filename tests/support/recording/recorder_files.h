// The recorder's card_trace.bin and audio.wav read back (their layouts are
// in README.md).
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace recording_support {

// One access to the card's ports, as the trace records it.
struct TracedAccess {
    uint32_t interrupt;  // the timer interrupt it happened in, 0 outside any
    uint32_t frame;      // the card's output frame it landed on
    uint16_t port;
    uint16_t value;
    bool write;
    bool wide;
};

struct CardTraceFile {
    bool read = false;  // whether the file was there and a card trace
    uint16_t base_port = 0;
    std::vector<TracedAccess> accesses;
};
CardTraceFile read_card_trace(const std::filesystem::path& path);

struct WavFile {
    bool read = false;  // whether the file was there and 16-bit stereo
    uint32_t rate_hz = 0;
    std::vector<int16_t> samples;  // left, right, left, right, ...
};
WavFile read_wav(const std::filesystem::path& path);

}  // namespace recording_support
