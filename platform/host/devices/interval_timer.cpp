// The timer's channel 0: its periods, its count and its ports.
#include "interval_timer.h"

Nanoseconds IntervalTimer::period_end(int64_t n) const {
    // start + n * divisor / input_hz seconds, exact to the nanosecond.
    return period_start_ + event_time(n * divisor_, nanoseconds_per_second, input_hz);
}

uint16_t IntervalTimer::current_count() const {
    if (!counting_) return static_cast<uint16_t>(divisor_);
    // Input clocks since the last period ended, counted down from the divisor.
    Nanoseconds since = time_.now - period_end(periods_done_);
    int64_t clocks = static_cast<int64_t>((static_cast<__int128>(since) * input_hz) / nanoseconds_per_second);
    // The remainder keeps the count in 1..divisor even if advance_to has not yet counted a period
    // that ended: divisor 1000 and 1250 clocks give 750. A full 65536 reads as 0 in 16 bits.
    return static_cast<uint16_t>(divisor_ - clocks % divisor_);
}

uint8_t IntervalTimer::in8(uint16_t port) {
    if (port != pit::channel_0_port) return 0xFF;  // channels 1 and 2 are not wired up
    uint16_t value = latched_ ? latch_ : current_count();
    bool high = access_ == Access::high;
    if (access_ == Access::low_then_high) {
        high = read_high_next_;
        read_high_next_ = !read_high_next_;
    }
    // Between the two bytes of a pair read_high_next_ is true, so the latch stays; single-byte
    // access leaves it false and one read releases the latch.
    if (!read_high_next_) latched_ = false;  // a latch holds until read whole
    return static_cast<uint8_t>(high ? value >> 8 : value);
}

void IntervalTimer::load_count(uint32_t count) {
    divisor_ = count == 0 ? 65536 : count;
    period_start_ = time_.now;
    periods_done_ = 0;
    next_end_ = period_end(1);
    counting_ = true;
    time_.wake();
}

void IntervalTimer::out8(uint16_t port, uint8_t value) {
    if (port == pit::control_port) {
        if (pit::control_channel(value) != 0) return;  // another channel
        auto access = static_cast<Access>(pit::control_access(value));
        if (access == Access::latch) {
            latch_ = current_count();
            latched_ = true;
            read_high_next_ = false;
            return;
        }
        access_ = access;
        expect_high_ = false;
        read_high_next_ = false;
        counting_ = false;  // a new mode waits for its count
        return;
    }
    if (port != pit::channel_0_port) return;
    switch (access_) {
    case Access::low: load_count(value); break;
    case Access::high: load_count(static_cast<uint32_t>(value) << 8); break;
    default:
        if (!expect_high_) {
            pending_low_ = value;
            expect_high_ = true;
            counting_ = false;
        } else {
            expect_high_ = false;
            load_count(pending_low_ | (static_cast<uint32_t>(value) << 8));
        }
    }
}

Nanoseconds IntervalTimer::advance_to(Nanoseconds now) {
    if (!counting_) return never;
    while (next_end_ <= now) {
        ++periods_done_;
        ++raised_;
        pic_.raise(0);
        next_end_ = period_end(periods_done_ + 1);
    }
    return next_end_;
}
