// The real-time limit's thread: the deadline, and the stuck run it ends.
#include "wall_clock_limit.h"

#include <chrono>

// The thread starts here and uses the other members at once, so watchdog_ must stay the last one
// declared.
WallClockLimit::WallClockLimit(double seconds, std::function<void()> cut_off)
    : cut_off_(std::move(cut_off)), watchdog_([this, seconds] { watch(seconds); }) {}

WallClockLimit::~WallClockLimit() {
    stop();
    watchdog_.join();
}

void WallClockLimit::watch(double seconds) {
    using Clock = std::chrono::steady_clock;
    auto grace = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(grace_seconds));
    auto deadline = Clock::now() +
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::unique_lock<std::mutex> hold(lock_);
    if (wake_.wait_until(hold, deadline, [this] { return stopped_ || hurried_; })) {
        if (stopped_) return;
        deadline = Clock::now();  // asked to end: the grace runs from here
    } else {
        reached_ = true;
    }
    if (wake_.wait_until(hold, deadline + grace, [this] { return stopped_; })) return;
    cutting_ = true;
    hold.unlock();
    cut_off_();
}

void WallClockLimit::stop() {
    std::unique_lock<std::mutex> hold(lock_);
    if (cutting_) {
        hold.unlock();
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    stopped_ = true;
    wake_.notify_all();
}

void WallClockLimit::end_soon() {
    std::lock_guard<std::mutex> hold(lock_);
    hurried_ = true;
    wake_.notify_all();
}
