#pragma once
// A device with its own clock: the machine brings it up to `now` whenever
// time passes the event it last asked for.
#include "clock.h"

class TimedDevice {
public:
    virtual ~TimedDevice() = default;
    // Runs everything due up to `now`; returns the time of the next event.
    virtual Nanoseconds advance_to(Nanoseconds now) = 0;
};
