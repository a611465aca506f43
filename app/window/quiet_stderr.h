// Standard error silenced while the window's libraries probe.
#pragma once

// While one lives, standard error goes nowhere: for the time a library
// probes for a display or a sound device and writes its own lines about
// what it did not find. The launcher says it in one line of its own.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
