#pragma once
#include <cstdint>

#include "frame_log.h"
#include "platform/host/face.h"
#include "recorder_options.h"

// The recorder's face: logs every frame, saves the chosen ones as PNG,
// hands the card's audio on once a frame, presses the key the closing
// message waits for, and stops a run that outlives its time limit.
class RecordingFace : public Face {
public:
    static constexpr int time_limit_status = 124;

    RecordingFace(const RecorderOptions& options, FrameLog* log);

    void on_frame(VirtualPc& pc) override;
    void on_key_wait(VirtualPc& pc) override;
    bool on_pace(VirtualPc& pc) override;

    bool time_limit_hit() const { return time_limit_hit_; }
    uint64_t keys_pressed() const { return keys_pressed_; }
    uint64_t pngs_written() const { return pngs_written_; }
    bool write_failed() const { return write_failed_; }

private:
    const RecorderOptions& options_;
    FrameLog* log_;
    Nanoseconds limit_;
    int64_t waiting_since_frame_ = -1;
    bool time_limit_hit_ = false;
    uint64_t keys_pressed_ = 0;
    uint64_t pngs_written_ = 0;
    bool write_failed_ = false;
};
