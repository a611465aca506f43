/*
 * Turns virtual time into timer interrupts. Two port writes set the divisor and restart the count
 * from the last time seen; advancing then raises IRQ 0 once for each period that has ended and
 * returns when the next one ends.
 */
#include "interval_timer.h"

namespace {
Nanoseconds period_end(Nanoseconds start, int64_t periods, uint32_t divisor) {
    // start + periods * divisor / input_hz seconds, exact to the nanosecond.
    return start + event_time(periods * divisor, nanoseconds_per_second, IntervalTimer::input_hz);
}
}  // namespace

uint8_t IntervalTimer::in8(uint16_t) { return 0; }

void IntervalTimer::restart(Nanoseconds now) {
    period_start_ = now;
    periods_done_ = 0;
}

void IntervalTimer::out8(uint16_t port, uint8_t value) {
    if (port == 0x43) {
        if ((value >> 6) == 0) low_written_ = false;  // channel 0: expect low, then high
        return;
    }
    if (port != 0x40) return;
    if (!low_written_) {
        pending_low_ = value;
        low_written_ = true;
        return;
    }
    low_written_ = false;
    uint32_t d = pending_low_ | (static_cast<uint32_t>(value) << 8);
    divisor_ = d == 0 ? 65536 : d;
    restart(now_);
}

Nanoseconds IntervalTimer::advance_to(Nanoseconds now) {
    now_ = now;
    for (;;) {
        // Reckoned from the start of the count, so rounding does not add up over many periods.
        Nanoseconds next = period_end(period_start_, periods_done_ + 1, divisor_);
        if (next > now) return next;
        ++periods_done_;
        ++raised_;
        pic_.raise(0);
    }
}
