#pragma once
// One line on standard error, rewritten in place, that says how far a long
// render has got: only on a terminal, and only once the render has taken a
// second. It is written from a thread of its own, so that it goes on while
// the machine is busy or stuck.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class ProgressLine {
public:
    // `wanted`: not --quiet; standard error must be a terminal as well.
    // `text` is called on the line's own thread: it may read only what is
    // safe to read from there (atomics).
    ProgressLine(bool wanted, std::function<std::string()> text);
    ~ProgressLine() { stop(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Ends the line's thread and takes the line away, for the lines at the end.
    void stop();

private:
    void run();

    std::function<std::string()> text_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopped_ = false;
    bool shown_ = false;
    std::thread thread_;
};
