// The card's output resampled and queued on SDL's sound device.
#include "sdl_sound.h"

#include "quiet_stderr.h"

namespace {
constexpr int wanted_rate_hz = 48'000;
constexpr int device_block_frames = 512;
constexpr double start_after_seconds = 0.03;  // queued before playing starts, against an early underrun
}  // namespace

SdlSound::SdlSound(int volume_percent) : gain_(static_cast<float>(volume_percent) / 100) {
    QuietStderr quiet;  // the sound libraries' own lines when there is no device
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = wanted_rate_hz;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = device_block_frames;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        error_ = SDL_GetError();
        return;
    }
    rate_hz_ = static_cast<uint32_t>(have.freq);
}

SdlSound::~SdlSound() { close(); }

void SdlSound::close() {
    if (!device_) return;
    stop();
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void SdlSound::stop() {
    if (!device_) return;
    SDL_PauseAudioDevice(device_, 1);
    SDL_ClearQueuedAudio(device_);
}

void SdlSound::on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) {
    if (!device_) return;
    // Made at the first block, when the input rate is first known; later blocks may change it.
    if (!resampler_) resampler_ = std::make_unique<Resampler>(rate_hz, rate_hz_);
    resampler_->set_in_rate(rate_hz);
    converted_.clear();
    resampler_->process(left_right, frames, converted_);
    if (converted_.empty()) return;
    if (gain_ != 1)
        for (float& v : converted_) v *= gain_;
    SDL_QueueAudio(device_, converted_.data(), static_cast<Uint32>(converted_.size() * sizeof(float)));
    if (!started_ && !paused_ && queued_seconds() >= start_after_seconds) {
        SDL_PauseAudioDevice(device_, 0);
        started_ = true;
    }
}

double SdlSound::queued_seconds() const {
    if (!device_) return 0;
    // A stereo float frame is 8 bytes: at 48000 Hz, 11520 bytes are 0.03 seconds.
    return static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (sizeof(float) * 2 * rate_hz_);
}

void SdlSound::pause(bool paused) {
    paused_ = paused;
    // Before playback has started only the flag is set, and on_audio holds the start back while it
    // is.
    if (device_ && started_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}
