#pragma once
// One line on standard error, rewritten in place, that says how far a long
// render has got: only on a terminal, and only once the render has taken a
// second.
#include <chrono>
#include <functional>
#include <string>

class ProgressLine {
public:
    // `wanted`: not --quiet. Standard error must be a terminal as well.
    explicit ProgressLine(bool wanted);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Called often (at every pace point): looks at the clock now and then
    // and rewrites the line with `text` at most four times a second.
    void show(const std::function<std::string()>& text) {
        if (on_ && ++calls_ % calls_per_look == 0) look(text);
    }
    // Takes the line away, for the lines at the end.
    void clear();

private:
    static constexpr unsigned calls_per_look = 64;
    void look(const std::function<std::string()>& text);

    bool on_;
    bool shown_ = false;
    unsigned calls_ = 0;
    std::chrono::steady_clock::time_point next_;
};
