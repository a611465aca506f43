#pragma once
#include <cstdint>
#include <filesystem>

#include "output_file.h"
#include "platform/host/devices/audio_sink.h"

// 16-bit stereo PCM into a WAV file, written as it comes; the header is
// completed by close(), with the rate of the last block (the rate the card
// was set to for the music).
class WavWriter : public AudioSink {
public:
    explicit WavWriter(const std::filesystem::path& path);

    void on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) override;
    bool close();  // false if anything failed; file().error() says what

    const OutputFile& file() const { return file_; }
    uint64_t frames() const { return frames_; }
    uint32_t rate_hz() const { return rate_hz_; }

private:
    OutputFile file_;
    uint64_t frames_ = 0;
    uint32_t rate_hz_ = 0;
    bool closed_ = false;
};
