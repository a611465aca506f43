// The key a recording presses at the closing message, and when.
#pragma once
#include <cstdint>

class VirtualPc;

// The key a recording presses when a program waits for one: Enter, once
// the program has waited `after_frames` frames, so that what it shows
// meanwhile (the closing message) is recorded for that long.
class FinalKey {
public:
    static constexpr int default_after_frames = 70;  // one second

    explicit FinalKey(int after_frames) : after_frames_(after_frames) {}
    // While a program waits for a key; true when this call pressed it.
    bool on_key_wait(VirtualPc& pc);

private:
    int after_frames_;
    int64_t waiting_since_frame_ = -1;
};
