// The card accesses a recording counts without writing card_trace.bin: which ports
// the trace would hold, and the count.
#pragma once
#include <cstdint>

#include "platform/host/machine/port_bus.h"

// The card's ports as a recording counts its accesses: base..base+0Fh and
// base+100h..base+10Fh (not 300h, which the launcher reads as a delay).
inline bool traced_card_port(uint16_t base, uint16_t port) {
    uint16_t offset = static_cast<uint16_t>(port - base);
    return base != 0 && (offset < 0x10 || (offset >= 0x100 && offset < 0x110));
}

// Counts the accesses card_trace.bin would hold, where no trace is written.
class CardAccessCount : public PortObserver {
public:
    explicit CardAccessCount(uint16_t base) : base_(base) {}
    void on_port(uint16_t port, bool, bool, uint16_t) override {
        if (traced_card_port(base_, port)) ++accesses_;
    }
    bool sees_reads_of(uint16_t port) override { return traced_card_port(base_, port); }
    uint64_t accesses() const { return accesses_; }

private:
    uint16_t base_;
    uint64_t accesses_ = 0;
};
