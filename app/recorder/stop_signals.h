// SIGTERM, SIGINT and SIGHUP, taken by a thread of their own instead of
// ending the process where it stands: the recording stops at its next whole
// frame and finishes its files, and the process then ends as the signal
// would have ended it. One the process was started ignoring stays ignored.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class StopSignals {
public:
    // Blocks the three signals in this thread and every thread made after
    // it, so make it before any other thread.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first signal that came, or 0.
    int received() const { return received_.load(); }
    const std::atomic<int>& received_signal() const { return received_; }
    // Runs `then` on the watching thread when the first signal comes, or
    // here and now if it has come already.
    void on_signal(std::function<void()> then);

    // The status a shell gives a process the signal ended: 128 + its number.
    static int status_of(int signal) { return 128 + signal; }
    // Ends the process with the signal's default action.
    [[noreturn]] static void end_as(int signal);

private:
    std::atomic<int> received_{0};
    int wake_signal_ = 0;  // one of the three, sent to the watcher to end it
    std::atomic<bool> stopping_{false};
    std::atomic<bool> watching_{true};
    std::mutex lock_;
    std::function<void()> then_;
    std::thread watcher_;
};
