// The mailbox between the window's thread and the machine's, under one lock.
#include "window_mailbox.h"

bool WindowMailbox::post_frame(const VideoFrame& frame) {
    std::lock_guard<std::mutex> hold(lock_);
    bool same_picture = frame.picture_serial != 0 && frame.picture_serial == frame_.picture_serial;
    if (same_picture) return false;
    frame_ = frame;  // mostly the same size: the pixels' storage is reused
    bool wake = !frame_waiting_;
    frame_waiting_ = true;
    return wake;
}

bool WindowMailbox::next_key(BiosKey& key) {
    std::lock_guard<std::mutex> hold(lock_);
    if (keys_.empty()) return false;
    key = keys_.front();
    keys_.pop_front();
    return true;
}

bool WindowMailbox::quit_asked() const {
    std::lock_guard<std::mutex> hold(lock_);
    return quit_;
}

bool WindowMailbox::held() const {
    std::lock_guard<std::mutex> hold(lock_);
    return held_;
}

void WindowMailbox::wait_while_held() {
    std::unique_lock<std::mutex> hold(lock_);
    hold_changed_.wait(hold, [this] { return !held_ || quit_; });
}

void WindowMailbox::machine_ended(int status) {
    std::lock_guard<std::mutex> hold(lock_);
    ended_ = true;
    status_ = status;
}

bool WindowMailbox::take_frame(VideoFrame& into) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!frame_waiting_) return false;
    into = frame_;
    frame_waiting_ = false;
    return true;
}

void WindowMailbox::push_key(BiosKey key) {
    std::lock_guard<std::mutex> hold(lock_);
    keys_.push_back(key);
}

void WindowMailbox::ask_quit() {
    std::lock_guard<std::mutex> hold(lock_);
    quit_ = true;
    hold_changed_.notify_all();
}

void WindowMailbox::hold(bool held) {
    std::lock_guard<std::mutex> hold(lock_);
    held_ = held;
    hold_changed_.notify_all();
}

bool WindowMailbox::ended(int& status) const {
    std::lock_guard<std::mutex> hold(lock_);
    status = status_;
    return ended_;
}
