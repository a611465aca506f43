// The page's record mode: the run's sound and frames streamed to the page, whose
// worker takes their digests.
#include "page_recording_face.h"

#include "page_calls.h"
#include "platform/host/virtual_pc.h"

namespace {
// Between the times the page is handed control: often enough that the
// stretches of the recording come back from its worker to be filled again,
// rather than new memory being touched for them.
constexpr double longest_run_ms = 10;
constexpr int paces_between_looks = 16;  // at the clock, which costs a call into the page
}  // namespace

void PageRecordedSound::on_audio(const int16_t* left_right, size_t frames, uint32_t rate_hz) {
    rate_hz_ = rate_hz;
    frames_ += frames;
    // Little-endian samples, as audio.wav holds them.
    page_record(recorded_sound_stream, reinterpret_cast<const uint8_t*>(left_right), frames * 2 * sizeof(int16_t));
}

PageRecordingFace::PageRecordingFace() : last_wait_ms_(page_now_ms()) {
    FrameRecords::write_file_header([](const uint8_t* data, size_t bytes) {
        page_record(recorded_frames_stream, data, bytes);
    });
}

void PageRecordingFace::on_frame(VirtualPc& pc) {
    const VideoFrame& frame = pc.machine.vga.frame();
    latest_ = &frame;
    records_.write(frame, pc.machine.now(),
                   [](const uint8_t* data, size_t bytes) { page_record(recorded_frames_stream, data, bytes); });
    pc.machine.card.flush();
}

void PageRecordingFace::on_key_wait(VirtualPc& pc) {
    if (final_key_.on_key_wait(pc)) ++keys_pressed_;
}

bool PageRecordingFace::on_pace(VirtualPc& pc) {
    if (pc.machine.now() >= static_cast<Nanoseconds>(max_seconds * nanoseconds_per_second)) {
        ended_ = "time limit";
        pc.machine.halt(time_limit_status);
    }
    if (++paces_ % paces_between_looks == 0 && page_now_ms() - last_wait_ms_ > longest_run_ms) {
        if (latest_) picture_.show(*latest_);
        page_wait(0);
        last_wait_ms_ = page_now_ms();
    }
    return false;
}
