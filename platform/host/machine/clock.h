#pragma once
// The machine's virtual time, and the exact times of a clock's events.
#include <cstdint>

// Virtual time of the machine, in nanoseconds since power-on. Devices derive
// every rate from it, so a run is the same whatever the host's load.
using Nanoseconds = int64_t;

constexpr Nanoseconds nanoseconds_per_second = 1'000'000'000;
constexpr Nanoseconds never = INT64_MAX;

// Time of the n-th event of a clock whose period is period_num / period_den
// nanoseconds: floor(n * period_num / period_den), exact and within 64 bits
// for runs of many hours.
constexpr Nanoseconds event_time(int64_t n, int64_t period_num, int64_t period_den) {
    return (n / period_den) * period_num + ((n % period_den) * period_num) / period_den;
}

// The machine's clock as its devices see it: the time now, and the time at
// which the machine next asks its timed devices for their events. A device
// whose schedule changed calls wake() to be asked again at once.
struct MachineTime {
    Nanoseconds now = 0;
    Nanoseconds next_event = 0;
    void wake() { next_event = now; }
};
