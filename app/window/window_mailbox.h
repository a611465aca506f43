// What passes between the window's thread and the machine's: the newest
// frame one way; the keys for the programs, the hold (a pause, the viewer's
// keys shown) and the end of the run the other. The window's thread never waits on the machine, so its own keys
// and its close work whatever the machine is waiting on.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "app/viewer/pc_keyboard.h"
#include "platform/host/devices/video_frame.h"

class WindowMailbox {
public:
    // --- the machine's side ---
    // Leaves the frame for the window; true if none was waiting there, so
    // the window is to be woken. The same picture again is not copied.
    bool post_frame(const VideoFrame& frame);
    // The next key for the programs, if one came.
    bool next_key(BiosKey& key);
    void set_programs_wait_for_key(bool waiting) { programs_wait_for_key_ = waiting; }
    bool quit_asked() const;
    bool held() const;
    // While held, waits until the hold ends or the run is to end.
    void wait_while_held();
    void machine_ended(int status);

    // --- the window's side ---
    // The newest frame posted since the last call, if any.
    bool take_frame(VideoFrame& into);
    void push_key(BiosKey key);
    bool programs_wait_for_key() const { return programs_wait_for_key_; }
    void ask_quit();
    void hold(bool held);
    // Whether the machine's run has ended, and its status.
    bool ended(int& status) const;

private:
    mutable std::mutex lock_;
    std::condition_variable hold_changed_;
    VideoFrame frame_;
    bool frame_waiting_ = false;
    std::deque<BiosKey> keys_;
    std::atomic<bool> programs_wait_for_key_{false};
    bool quit_ = false;
    bool held_ = false;
    bool ended_ = false;
    int status_ = 0;
};
