// The card's sound on the web page.
#pragma once
#include <memory>
#include <vector>

#include "platform/host/devices/audio_sink.h"
#include "platform/host/devices/resampler.h"

// The card's output on the page's sound output: resampled to its rate
// with the window's resampler and handed to the page in blocks of about
// 20 ms, which it queues for its audio worklet (each message to the worklet
// costs the page's main thread a good deal more than the samples in it).
class PageSound : public AudioSink {
public:
    explicit PageSound(uint32_t out_rate_hz) : out_rate_hz_(out_rate_hz) {}
    void on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) override;

private:
    uint32_t out_rate_hz_;
    std::unique_ptr<Resampler> resampler_;
    std::vector<float> converted_;  // not yet handed over
};
