// audio.wav: the card's 16-bit stereo output, and its digest.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

#include "output_file.h"
#include "platform/host/devices/audio_sink.h"
#include "platform/host/dos/sha256.h"

// 16-bit stereo PCM into a WAV file, written as it comes; the header is
// completed by close(), with the rate of the last block (the rate the card
// was set to for the music). Unless left out, the samples also go into a
// SHA-256, which names the sound apart from its header. The header's sizes
// are 32 bits: the file ends at the last whole sample frame they can count,
// and what comes after it is left out.
class WavWriter : public AudioSink {
public:
    enum class Digest { taken, left_out };

    static constexpr uint64_t header_bytes = 44;
    static constexpr uint64_t frame_bytes = 4;  // left and right, 16 bits each
    // The RIFF chunk's size, the data's and 36 more, must fit 32 bits.
    static constexpr uint64_t most_data_bytes = (0xFFFFFFFFull - (header_bytes - 8)) / frame_bytes * frame_bytes;

    // `data_limit_bytes` lower than most_data_bytes: for tests of the cut.
    explicit WavWriter(const std::filesystem::path& path, Digest digest = Digest::taken,
                       uint64_t data_limit_bytes = most_data_bytes);

    void on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) override;
    bool close();  // false if anything failed; file().error() says what

    const OutputFile& file() const { return file_; }
    uint64_t frames() const { return frames_; }
    uint32_t rate_hz() const { return rate_hz_; }
    // Sample frames came that the file could not hold, and were left out.
    bool full() const { return full_; }
    // The digest of the samples written so far, as the file holds them
    // after its header; none when left out.
    std::optional<Sha256::Digest> sha256() const;

private:
    OutputFile file_;
    std::optional<Sha256> hash_;
    uint64_t frame_limit_;
    uint64_t frames_ = 0;
    uint32_t rate_hz_ = 0;
    bool full_ = false;
    bool closed_ = false;
};
