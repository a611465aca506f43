/*
 * Answers the virtual PC's callbacks and keeps the results in counters and flags for the caller to
 * read afterwards. Key waits are measured in frames shown, the run's limit against pc.now().
 */
#include "recording_face.h"

#include <cstdio>

#include "platform/host/virtual_pc.h"
#include "png_writer.h"

namespace {
constexpr uint8_t enter_ascii = 0x0D;
constexpr uint8_t enter_scan = 0x1C;
}  // namespace

// Only a reference to options is kept, so the caller's object must outlive the face.
RecordingFace::RecordingFace(const RecorderOptions& options, FrameLog* log)
    : options_(options),
      log_(log),
      limit_(static_cast<Nanoseconds>(options.max_seconds * nanoseconds_per_second)) {}

void RecordingFace::on_frame(VirtualPc& pc) {
    const VideoFrame& frame = pc.vga.frame();
    if (log_) log_->add(frame, pc.now());
    // A zero png_every short-circuits before the modulo.
    bool chosen = options_.png_frames.count(frame.number) ||
                  (options_.png_every && frame.number % options_.png_every == 0);
    if (chosen) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frame.number));
        if (write_png(options_.out / name, frame)) ++pngs_written_;
        else write_failed_ = true;
    }
    pc.card.flush();
}

void RecordingFace::on_key_wait(VirtualPc& pc) {
    int64_t shown = static_cast<int64_t>(pc.vga.frames_shown());
    // -1 means no wait is running. With key_after_frames 10, a wait first seen at frame 100
    // presses at 110.
    if (waiting_since_frame_ < 0) waiting_since_frame_ = shown;
    if (shown - waiting_since_frame_ < options_.key_after_frames) return;  // time passes meanwhile
    pc.press_key(enter_ascii, enter_scan);
    ++keys_pressed_;
    waiting_since_frame_ = -1;
}

bool RecordingFace::on_pace(VirtualPc& pc) {
    if (pc.now() < limit_) return false;
    time_limit_hit_ = true;
    pc.halt(time_limit_status);
}
