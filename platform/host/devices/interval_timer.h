#pragma once
// Channel 0 of the 8253/8254: a divisor of its 1,193,182 Hz input, IRQ 0 at
// the end of every period (the rising edge of the square wave). Divisor 0
// counts as 65536, the BIOS default. A control word stops the count until
// the new divisor is complete; the count then starts at the moment its last
// byte is written.
#include <cstdint>

#include "interrupt_controller.h"
#include "platform/chips/pit.h"
#include "platform/host/machine/clock.h"
#include "platform/host/machine/port_bus.h"
#include "platform/host/machine/timed_device.h"

class IntervalTimer : public PortDevice, public TimedDevice {
public:
    static constexpr int64_t input_hz = pit::input_hz;

    IntervalTimer(InterruptController& pic, MachineTime& time) : pic_(pic), time_(time) {}

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;
    Nanoseconds advance_to(Nanoseconds now) override;

    uint32_t divisor() const { return divisor_; }
    bool counting() const { return counting_; }
    uint64_t interrupts_raised() const { return raised_; }
    // The interrupt rate in Hz, input_hz / divisor.
    double rate_hz() const { return static_cast<double>(input_hz) / divisor_; }
    // Time of the end of period `n` (from 1) since the count was loaded.
    Nanoseconds period_end(int64_t n) const;

private:
    enum class Access : uint8_t {
        latch = pit::access::latch,
        low = pit::access::low,
        high = pit::access::high,
        low_then_high = pit::access::low_then_high
    };

    void load_count(uint32_t count);
    uint16_t current_count() const;

    InterruptController& pic_;
    MachineTime& time_;
    uint32_t divisor_ = 65536;
    Access access_ = Access::low_then_high;
    bool expect_high_ = false;  // low byte written, high byte to come
    uint8_t pending_low_ = 0;
    bool counting_ = true;
    Nanoseconds period_start_ = 0;  // when the count was loaded
    int64_t periods_done_ = 0;      // since then
    // The end of the period under way, worked out once: the machine asks at
    // every event.
    Nanoseconds next_end_ = period_end(1);
    bool latched_ = false;
    uint16_t latch_ = 0;
    bool read_high_next_ = false;
    uint64_t raised_ = 0;
};
