#pragma once
// The 8259's part the programs use: IRQ lines, the in-service register,
// non-specific end of interrupt at port 20h, the mask at 21h. Fixed
// priority, IRQ 0 highest. An end of interrupt wakes the machine, so a
// request that waited behind the one in service is delivered at once.
#include <cstdint>

#include "platform/chips/pic.h"
#include "platform/host/machine/clock.h"
#include "platform/host/machine/port_bus.h"

class InterruptController : public PortDevice {
public:
    explicit InterruptController(MachineTime* time = nullptr) : time_(time) {}

    void raise(int irq) { requested_ |= static_cast<uint8_t>(1u << irq); }
    // The IRQ to deliver now, or -1: requested, unmasked and of higher
    // priority than anything in service.
    int pending() const;
    // The CPU takes the interrupt: request moves to in-service.
    void acknowledge(int irq);

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;

    // Ends of interrupt that found nothing in service: a handler acknowledged twice.
    uint64_t unmatched_ends() const { return unmatched_ends_; }

private:
    MachineTime* time_;
    uint8_t requested_ = 0;
    uint8_t in_service_ = 0;
    uint8_t mask_ = 0;
    uint64_t unmatched_ends_ = 0;
};
