#pragma once
#include <cstdint>

#include "interrupt_controller.h"
#include "port_bus.h"
#include "timed_device.h"

// Channel 0 of the 8253/8254: a divisor of its 1,193,182 Hz input, IRQ 0 at
// the end of every period. Divisor 0 counts as 65536, the BIOS default.
class IntervalTimer : public PortDevice, public TimedDevice {
public:
    static constexpr int64_t input_hz = 1'193'182;

    explicit IntervalTimer(InterruptController& pic) : pic_(pic) {}

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;
    Nanoseconds advance_to(Nanoseconds now) override;

    uint32_t divisor() const { return divisor_; }
    uint64_t interrupts_raised() const { return raised_; }
    // The interrupt rate in Hz, as a fraction input_hz / divisor.
    double rate_hz() const { return static_cast<double>(input_hz) / divisor_; }

private:
    void restart(Nanoseconds now);

    InterruptController& pic_;
    uint32_t divisor_ = 65536;
    uint16_t pending_low_ = 0;
    bool low_written_ = false;
    Nanoseconds period_start_ = 0;  // time of the last reprogramming
    int64_t periods_done_ = 0;      // since then
    Nanoseconds now_ = 0;
    uint64_t raised_ = 0;
};
