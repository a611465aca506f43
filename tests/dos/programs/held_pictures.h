// How many retraces went by between two returns of the intro's waits, the
// second a retrace wait's: more than one, and the picture shown before it
// was held a refresh longer than its scene asks. Plain arithmetic, so that
// the host's tests check it too.
#pragma once
#include <stdint.h>

// One refresh of 70.086 a second in PIT clocks of 1 193 182 a second.
constexpr uint32_t refresh_clocks = 17025;

// `since` PIT clocks from the earlier return to this one. A retrace wait
// returns at a retrace's start, late only by its poll and by an interrupt
// served before the clock is read: after one, the time is a whole number of
// refreshes, rounded. A pause ends on a blanking's start, which is never in
// the 37 lines after a retrace's start, so the first retrace comes less than
// a refresh after it, the second more than one.
constexpr uint32_t retraces_between(uint32_t since, bool after_retrace_wait) {
    return after_retrace_wait ? (since + refresh_clocks / 2) / refresh_clocks : 1 + since / refresh_clocks;
}
