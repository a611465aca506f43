#pragma once
// A module's render: the card's sound from the song's first frame to one
// before its end, and nothing of the loading before it or of the closing
// message after it.
#include <algorithm>
#include <cstdint>

#include "app/session/song_watch.h"
#include "platform/host/devices/audio_sink.h"

class SongSound : public AudioSink {
public:
    SongSound(const SongWatch& song, AudioSink& out) : song_(song), out_(out) {}

    void on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) override {
        // The frames handed on are the card's frames from its first on: this
        // block is frames `at` to `at + frames`.
        uint64_t at = handed_;
        handed_ += frames;
        if (!song_.started()) return;
        uint64_t from = std::max(at, song_.first_frame());
        uint64_t to = std::min(handed_, song_.end_frame().value_or(UINT64_MAX));
        if (from < to) out_.on_audio(left_right + 2 * (from - at), static_cast<size_t>(to - from), rate_hz);
    }

private:
    const SongWatch& song_;
    AudioSink& out_;
    uint64_t handed_ = 0;
};
