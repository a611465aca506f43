// The card's output resampled and handed to the page's audio worklet in blocks.
#include "page_sound.h"

#include "page_calls.h"

namespace {
constexpr size_t block_frames = 1024;
}  // namespace

void PageSound::on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) {
    // Made on the first call, when the card's rate is first known.
    if (!resampler_) resampler_ = std::make_unique<Resampler>(rate_hz, out_rate_hz_);
    resampler_->set_in_rate(rate_hz);
    resampler_->process(left_right, frames, converted_);
    if (converted_.size() < 2 * block_frames) return;
    page_sound(converted_.data(), static_cast<int>(converted_.size() / 2));
    converted_.clear();
}
