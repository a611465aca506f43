// A run of the recorder on a folder, and what it wrote: the card's port
// accesses read back as voice register writes, and the audio.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace recording_support {

// One register write or read of one voice, as the trace shows it.
struct VoiceRegister {
    uint32_t interrupt;  // the timer interrupt it happened in, 0 outside any
    uint32_t frame;      // the card's output frame it landed on
    uint8_t voice;
    uint8_t reg;
    uint16_t value;
    bool write;
};

struct Recording {
    int exit_status = -1;
    std::string errors;  // what the run wrote to standard error
    std::vector<VoiceRegister> registers;
    uint32_t audio_rate_hz = 0;
    std::vector<int16_t> audio;  // left, right, left, right, ...
    bool trace_read = false;
    bool audio_read = false;

    // Writes of `reg` on `voice` in `interrupt`, in order.
    std::vector<uint16_t> writes(uint32_t interrupt, uint8_t voice, uint8_t reg) const;
    // Writes of voice control 00h or 08h inside the timer interrupt: a voice
    // starting (or running on in a new sample).
    std::vector<VoiceRegister> voice_starts() const;
};

// Runs the recorder in `folder` (which holds NOT_A_.MOD) with the stand-in
// `intro` as pilmo.dat, for at most `max_seconds` of virtual time; the
// recording goes to folder/rec.
Recording record(const std::filesystem::path& recorder, const std::filesystem::path& folder,
                 const std::filesystem::path& intro, double max_seconds);

// Root mean square and largest magnitude of frames [first, first + count), both sides.
double audio_rms(const Recording& r, size_t first, size_t count);
int audio_peak(const Recording& r, size_t first, size_t count);

}  // namespace recording_support
