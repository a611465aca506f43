#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "platform/host/audio_sink.h"

// 16-bit stereo PCM into a WAV file, written as it comes; the header is
// completed by close(), with the rate of the last block (the rate the card
// was set to for the music).
class WavWriter : public AudioSink {
public:
    explicit WavWriter(const std::filesystem::path& path);
    ~WavWriter() override;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) override;
    void close();

    bool ok() const { return file_ != nullptr; }
    uint64_t frames() const { return frames_; }
    uint32_t rate_hz() const { return rate_hz_; }

private:
    std::FILE* file_ = nullptr;
    uint64_t frames_ = 0;
    uint32_t rate_hz_ = 0;
};
