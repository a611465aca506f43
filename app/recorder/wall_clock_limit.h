// The recorder's limit on real time.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The recorder's limit on real time. reached() turns true at the deadline,
// and the machine stops itself at its next pace point. A program that no
// longer advances virtual time never gets there, so if the run still goes
// on a grace period later, a watchdog thread calls `cut_off`, which must
// end the process.
class WallClockLimit {
public:
    static constexpr double grace_seconds = 5;

    WallClockLimit(double seconds, std::function<void()> cut_off);
    ~WallClockLimit();
    WallClockLimit(const WallClockLimit&) = delete;
    WallClockLimit& operator=(const WallClockLimit&) = delete;

    bool reached() const { return reached_.load(std::memory_order_relaxed); }
    // The run was asked to end (a signal): unless it has ended a grace
    // period from now, it is cut off then, as at the limit. reached() is
    // left as it is.
    void end_soon();
    // The run is over and the watchdog stands down; if it is already
    // cutting the run off, this waits for the process to end.
    void stop();

private:
    void watch(double seconds);

    std::function<void()> cut_off_;
    std::atomic<bool> reached_{false};
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopped_ = false;
    bool hurried_ = false;
    bool cutting_ = false;
    std::thread watchdog_;
};
