#pragma once
// The song as the launcher's own player plays it, watched after every timer
// interrupt: the loader's outcome, the row tick the song starts on, the
// first one that brings the player back to where a row tick has left it
// before, and when the song has played as far as it is to.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/host/machine/machine.h"

// How far a song is to play: through `loops` returns after its first pass,
// for `seconds` of the song, or whichever comes first when both are given.
// With neither it plays on until the run ends.
struct SongPlan {
    std::optional<uint64_t> loops;
    std::optional<double> seconds;
};

class SongWatch : public TimerObserver {
public:
    // It looks at the machine of the virtual PC of the thread it is told on.
    explicit SongWatch(SongPlan plan) : plan_(plan) {}

    void on_timer_interrupt(Nanoseconds began) override;
    // `told` is called once, on the machine's thread, with the loader's
    // outcome as soon as it is known (a face's line on a refusal).
    void on_load(std::function<void(uint16_t)> told) { on_load_ = std::move(told); }

    // The loader's outcome, once the player runs (the load is over then).
    std::optional<uint16_t> load_error() const { return load_error_; }
    // The file held none of the 31-sample layouts' signatures, so the
    // loader read it as a 15-sample module, as it reads any such file.
    bool read_without_signature() const { return without_signature_; }
    // The song's first row tick has come: it starts on the card's frame
    // first_frame(), at song_start().
    bool started() const { return started_; }
    uint64_t first_frame() const { return first_frame_; }
    Nanoseconds song_start() const { return start_; }
    // One past the song's last frame, once that is known.
    std::optional<uint64_t> end_frame() const { return end_frame_; }
    // The song's first pass: from its first row tick to the first row tick
    // that comes back; none until it has come back.
    std::optional<Nanoseconds> length() const { return length_; }
    // The song has played as the plan has it, every frame of it rendered,
    // or it cannot play because the loader refused the module.
    bool over() const;

private:
    void row_tick(Nanoseconds began);
    void end_at(uint64_t frame);
    uint64_t frame_now() const;

    SongPlan plan_;
    std::optional<uint16_t> load_error_;
    bool without_signature_ = false;
    std::function<void(uint16_t)> on_load_;
    uint16_t ms_since_tick_ = 1;  // as the last interrupt left it
    bool started_ = false;
    uint64_t first_frame_ = 0;
    Nanoseconds start_ = 0;
    std::optional<uint64_t> end_frame_;
    std::optional<Nanoseconds> length_;
    uint64_t returns_ = 0;               // how often it has come back
    uint64_t cycle_start_ = 0;           // where the player came back to first
    std::unordered_set<uint64_t> been_;  // where row ticks have left it
};

// What a face says of a module the loader refused: "FILE: the launcher's
// loader refused it: load error 3, not enough DOS memory for ...", with
// the number and meaning the loader gives.
std::string load_refused(const std::string& file, uint16_t error);

// What a face says of a module read without a signature: a text or any
// other file plays as what the loader makes of it, and this line says why.
std::string read_as_fifteen_samples(const std::string& file);
