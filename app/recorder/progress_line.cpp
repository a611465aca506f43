// The progress line: shown from a second into a render on, on a terminal.
#include "progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace {
constexpr std::chrono::milliseconds first_after{1000};
constexpr std::chrono::milliseconds between{250};
}  // namespace

ProgressLine::ProgressLine(bool wanted)
    : on_(wanted && isatty(STDERR_FILENO)), next_(std::chrono::steady_clock::now() + first_after) {}

void ProgressLine::look(const std::function<std::string()>& text) {
    auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    next_ = now + between;
    // Carriage return, the text, and the rest of the old line erased.
    std::fprintf(stderr, "\r%s\033[K", text().c_str());
    std::fflush(stderr);
    shown_ = true;
}

void ProgressLine::clear() {
    if (!shown_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    shown_ = false;
}
