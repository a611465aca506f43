#pragma once
// Takes a sound device's output as it is rendered: interleaved left, right
// 16-bit frames at the device's own rate.
#include <cstddef>
#include <cstdint>

class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) = 0;
};
