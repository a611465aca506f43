// The card's sound on the window's sound device.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/devices/audio_sink.h"
#include "platform/host/devices/resampler.h"

// The card's output on the sound device: resampled to the device's rate
// and queued. How much is queued is what holds the machine to the sound.
class SdlSound : public AudioSink {
public:
    // Opens the default device; ok() is false if there is none. The
    // volume, 0..100, scales everything played.
    explicit SdlSound(int volume_percent = 100);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    bool ok() const { return device_ != 0; }
    // Why there is no device, as SDL says it; empty if it did not say.
    const std::string& error() const { return error_; }
    void on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) override;
    // Seconds of sound queued and not yet played.
    double queued_seconds() const;
    // Holds the sound where it is, and goes on from there.
    void pause(bool paused);
    // Stops the sound at once and closes the device.
    void close();
    // Stops the sound at once, from any thread (SDL's device calls take the
    // device's lock), and leaves the device open.
    void stop();

private:
    SDL_AudioDeviceID device_ = 0;
    uint32_t rate_hz_ = 0;
    std::unique_ptr<Resampler> resampler_;
    std::vector<float> converted_;
    float gain_ = 1;
    bool started_ = false;
    bool paused_ = false;
    std::string error_;
};
