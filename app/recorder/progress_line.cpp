// The progress line: from a second into a render on, four times a second,
// on a terminal.
#include "progress_line.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {
constexpr std::chrono::milliseconds first_after{1000};
constexpr std::chrono::milliseconds between{250};
}  // namespace

ProgressLine::ProgressLine(bool wanted, std::function<std::string()> text) : text_(std::move(text)) {
    if (wanted && isatty(STDERR_FILENO)) thread_ = std::thread([this] { run(); });
}

void ProgressLine::run() {
    std::unique_lock<std::mutex> hold(lock_);
    auto next = std::chrono::steady_clock::now() + first_after;
    while (!wake_.wait_until(hold, next, [this] { return stopped_; })) {
        // Carriage return, the text, and the rest of the old line erased.
        std::fprintf(stderr, "\r%s\033[K", text_().c_str());
        std::fflush(stderr);
        shown_ = true;
        next += between;
    }
    if (shown_) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
    }
}

void ProgressLine::stop() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopped_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}
