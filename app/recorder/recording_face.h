// The recorder's face on the machine, and the files of one recording it writes.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "card_trace.h"
#include "final_key.h"
#include "frame_log.h"
#include "platform/host/face.h"
#include "recorder_options.h"
#include "run_summary.h"
#include "stop_signals.h"
#include "wall_clock_limit.h"
#include "wav_writer.h"

// The files of one recording, and the lock that keeps the machine from
// writing them while a run is being cut off.
struct RecordingFiles {
    std::recursive_mutex lock;
    WavWriter* wav = nullptr;
    FrameLog* frames = nullptr;  // null: not asked for
    CardTrace* trace = nullptr;  // null: not asked for
    std::string png_error;       // the first PNG that could not be written
    // Set, under the lock, by the machine's own thread once any of them has
    // failed: it reads it without the lock.
    bool failed = false;
    // The first failure of any of them, or nothing.
    std::string error() const;
    // One of them holds all that its format can count (the machine's own
    // thread reads it).
    bool full() const { return wav->full() || (trace && trace->full()); }
};

// The card's sound into the WAV file, under the files' lock.
class LockedAudio : public AudioSink {
public:
    explicit LockedAudio(RecordingFiles& files) : files_(files) {}
    void on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) override {
        std::lock_guard<std::recursive_mutex> hold(files_.lock);
        files_.wav->on_audio(left_right, frames, rate_hz);
        if (!files_.wav->file().ok()) files_.failed = true;
    }

private:
    RecordingFiles& files_;
};

// The recorder's face: logs every frame, saves the chosen ones as PNG,
// hands the card's audio and accesses on once a frame, presses the key the
// closing message waits for, and stops a run that outlives its time limits,
// fills a file to what its format can count, whose files fail, or that a
// signal asks to stop (at the end of the frame it is in).
class RecordingFace : public Face {
public:
    static constexpr int time_limit_status = 124;  // any limit: time, real time, a file's size
    static constexpr int write_failed_status = 2;

    // `stop_signal`: the signal that asks the run to stop, or 0.
    RecordingFace(const RecorderOptions& options, RecordingFiles& files, const WallClockLimit& wall,
                  const std::atomic<int>& stop_signal);

    void on_frame(VirtualPc& pc) override;
    void on_key_wait(VirtualPc& pc) override;
    bool on_pace(VirtualPc& pc) override;

    // Something more to do at every pace point (the progress line).
    void on_pace_also(std::function<void(VirtualPc&)> also) { pace_also_ = std::move(also); }

    const char* ended() const { return ended_; }
    uint64_t keys_pressed() const { return keys_pressed_; }
    // The run as of the last frame that reached the files (take the files' lock).
    const RunFacts& last_frame_facts() const { return last_frame_; }

private:
    const RecorderOptions& options_;
    RecordingFiles& files_;
    const WallClockLimit& wall_;
    const std::atomic<int>& stop_signal_;
    Nanoseconds limit_;
    FinalKey final_key_;
    const char* ended_ = "returned";
    uint64_t keys_pressed_ = 0;
    RunFacts last_frame_;
    std::function<void(VirtualPc&)> pace_also_;
};
