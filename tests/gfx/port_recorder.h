#pragma once
// Records the port writes of a virtual PC with the time of each, and counts
// the reads of input status 1.
#include <cstdint>
#include <vector>

#include "platform/chips/vga.h"
#include "platform/host/machine/virtual_pc.h"

struct PortWrite {
    Nanoseconds time;
    uint16_t port;
    bool wide;
    uint16_t value;
};

class PortRecorder : public PortObserver {
public:
    explicit PortRecorder(VirtualPc& pc) : pc_(pc) { pc_.ports.set_observer(this); }
    ~PortRecorder() override { pc_.ports.set_observer(nullptr); }

    void on_port(uint16_t port, bool write, bool wide, uint16_t value) override {
        if (write) writes.push_back({pc_.now(), port, wide, value});
        else if (port == vga::input_status) ++status_reads;
    }

    std::vector<PortWrite> to(uint16_t port) const {
        std::vector<PortWrite> out;
        for (const PortWrite& w : writes)
            if (w.port == port) out.push_back(w);
        return out;
    }

    std::vector<PortWrite> writes;
    uint64_t status_reads = 0;

private:
    VirtualPc& pc_;
};
