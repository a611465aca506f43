// The page's real-time face: pictures to the canvas, keys from the page, the clock held
// to the queued sound.
#include "page_face.h"

#include "app/recorder/frame_records.h"
#include "page_calls.h"
#include "platform/host/virtual_pc.h"

namespace {
// The machine waits once this much sound is queued, until this much is left:
// the page's main thread is woken some 30 times a second, not at every step.
constexpr double sound_ahead_seconds = 0.08;
constexpr double sound_left_seconds = 0.05;
constexpr double wall_slack_ms = 2;    // ahead of the wall clock before waiting
constexpr double longest_run_ms = 50;  // the page is handed control at least this often
constexpr int paused_wait_ms = 20;
}  // namespace

void PageFace::on_frame(VirtualPc& pc) {
    const VideoFrame& frame = pc.machine.vga.frame();
    if (!shown_any_ || !FrameRecords::same_picture(frame, shown_)) {
        picture_.show(frame);
        shown_ = frame;
        shown_any_ = true;
    }
    page_frame_shown(static_cast<double>(frame.number));
}

void PageFace::on_key_wait(VirtualPc& pc) {
    tell_key_wait(true);
    take_keys(pc);
}

// While the programs wait for a key, every key goes to them: the page needs
// to know, since it tells the viewer's keys apart as they come.
void PageFace::tell_key_wait(bool waiting) {
    if (waiting != key_wait_told_) page_set_key_wait(waiting);
    key_wait_told_ = waiting;
}

void PageFace::take_keys(VirtualPc& pc) {
    for (int key; (key = page_next_key()) >= 0;)
        pc.bios.press_key(static_cast<uint8_t>(key & 0xFF), static_cast<uint8_t>(key >> 8));
}

bool PageFace::on_pace(VirtualPc& pc) {
    tell_key_wait(pc.dos.reading_key());
    take_keys(pc);
    pc.machine.card.flush();  // the sound up to now goes to the page
    return hold(pc);
}

void PageFace::wait(int ms) {
    page_wait(ms);
    last_wait_ms_ = page_now_ms();
}

bool PageFace::hold(VirtualPc& pc) {
    for (;;) {
        int control = page_control();
        if (control & page_end_asked) return true;
        if (!(control & page_paused)) break;
        wall_clock_started_ = false;  // virtual time stood still meanwhile
        wait(paused_wait_ms);
    }
    if (page_sound_running()) {
        wall_clock_started_ = false;
        double queued = page_sound_queued_seconds();
        if (queued > sound_ahead_seconds) {
            wait(static_cast<int>((queued - sound_left_seconds) * 1000));
            return (page_control() & page_end_asked) != 0;
        }
    } else {
        double now = page_now_ms();
        if (!wall_clock_started_) {
            wall_clock_started_ = true;
            wall_start_ms_ = now;
            virtual_start_ns_ = pc.machine.now();
        }
        double ahead = (pc.machine.now() - virtual_start_ns_) / 1e6 - (now - wall_start_ms_);
        if (ahead > wall_slack_ms) {
            wait(static_cast<int>(ahead));
            return false;
        }
    }
    if (page_now_ms() - last_wait_ms_ > longest_run_ms) wait(0);
    return false;
}
