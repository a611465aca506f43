// The recorder's face: each frame into frames.raw and the PNGs asked for, the card's
// sound into the WAV, the final key, and the limits that end a run.
#include "recording_face.h"

#include <cstdio>

#include "platform/host/virtual_pc.h"
#include "png_writer.h"

std::string RecordingFiles::error() const {
    // With several failures the order of these checks picks the one reported, not which came
    // first.
    if (wav && !wav->file().ok()) return wav->file().error();
    if (frames && !frames->ok()) return frames->error();
    if (trace && !trace->file().ok()) return trace->file().error();
    return png_error;
}

RecordingFace::RecordingFace(const RecorderOptions& options, RecordingFiles& files, const WallClockLimit& wall,
                             const std::atomic<int>& stop_signal)
    : options_(options),
      files_(files),
      wall_(wall),
      stop_signal_(stop_signal),
      limit_(static_cast<Nanoseconds>(options.max_seconds * nanoseconds_per_second)),
      final_key_(options.key_after_frames) {}

void RecordingFace::on_frame(VirtualPc& pc) {
    std::lock_guard<std::recursive_mutex> hold(files_.lock);
    const VideoFrame& frame = pc.machine.vga.frame();
    if (files_.frames) files_.frames->add(frame, pc.machine.now());
    bool chosen = options_.png_frames.count(frame.number) ||
                  (options_.png_every && frame.number % options_.png_every == 0);
    if (chosen) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frame.number));
        std::string error = write_png(options_.out / name, frame);
        if (files_.png_error.empty()) files_.png_error = error;
    }
    pc.machine.card.flush();
    if (files_.trace) files_.trace->write_pending();
    last_frame_.frames = pc.machine.vga.frames_shown();
    last_frame_.timer_interrupts = pc.machine.timer_interrupts();
    last_frame_.virtual_time = pc.machine.now();
    last_frame_.card_accesses = files_.trace ? files_.trace->accesses() : 0;
    last_frame_.keys_pressed = keys_pressed_;
    last_frame_.console_text = pc.dos.console_text();
    if (!files_.error().empty()) files_.failed = true;
    // Asked to stop: here, with the frame and everything up to it written.
    if (int signal = stop_signal_.load(); signal && !files_.failed) {
        ended_ = "interrupted";
        pc.machine.halt(StopSignals::status_of(signal));
    }
}

void RecordingFace::on_key_wait(VirtualPc& pc) {
    if (final_key_.on_key_wait(pc)) ++keys_pressed_;
}

bool RecordingFace::on_pace(VirtualPc& pc) {
    if (pace_also_) pace_also_(pc);
    if (files_.failed) pc.machine.halt(write_failed_status);  // no use running on
    if (files_.full()) {
        ended_ = "size limit";
        pc.machine.halt(time_limit_status);
    }
    if (pc.machine.now() >= limit_) {
        ended_ = "time limit";
        pc.machine.halt(time_limit_status);
    }
    if (wall_.reached()) {
        ended_ = "wall-clock limit";
        pc.machine.halt(time_limit_status);
    }
    return false;
}
