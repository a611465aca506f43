#pragma once
#include <cstdint>

// Virtual time of the machine, in nanoseconds since power-on. Devices derive
// every rate from it, so a run is the same whatever the host's load.
using Nanoseconds = int64_t;

constexpr Nanoseconds nanoseconds_per_second = 1'000'000'000;
constexpr Nanoseconds never = INT64_MAX;

// Time of the n-th event of a clock that ticks `numerator / denominator`
// times a second... expressed as: event n happens at floor(n * period_num / period_den) ns.
constexpr Nanoseconds event_time(int64_t n, int64_t period_num, int64_t period_den) {
    // Split to stay exact and within 64 bits for runs of many hours.
    return (n / period_den) * period_num + ((n % period_den) * period_num) / period_den;
}
