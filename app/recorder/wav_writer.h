#pragma once
#include <cstdint>
#include <filesystem>

#include "output_file.h"
#include "platform/host/devices/audio_sink.h"
#include "platform/host/dos/sha256.h"

// 16-bit stereo PCM into a WAV file, written as it comes; the header is
// completed by close(), with the rate of the last block (the rate the card
// was set to for the music). The samples also go into a SHA-256, which
// names the sound apart from its header.
class WavWriter : public AudioSink {
public:
    explicit WavWriter(const std::filesystem::path& path);

    void on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) override;
    bool close();  // false if anything failed; file().error() says what

    const OutputFile& file() const { return file_; }
    uint64_t frames() const { return frames_; }
    uint32_t rate_hz() const { return rate_hz_; }
    // The digest of the samples written so far, as the file holds them after its header.
    Sha256::Digest sha256() const { return Sha256(hash_).finish(); }

private:
    OutputFile file_;
    Sha256 hash_;
    uint64_t frames_ = 0;
    uint32_t rate_hz_ = 0;
    bool closed_ = false;
};
