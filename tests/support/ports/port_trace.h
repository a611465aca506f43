// Port accesses as the bus sees them, for exact sequence tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/devices/gf1_port_decoder.h"
#include "platform/host/virtual_pc.h"

struct PortAccess {
    uint16_t port;
    bool write;
    bool wide;
    uint16_t value;
    bool operator==(const PortAccess&) const = default;
};
std::string describe(const PortAccess& a);
std::string describe(const std::vector<PortAccess>& trace);

// Watches a virtual PC's bus until destroyed: records every access with the
// machine's time, and follows the card's memory writes (when given the
// card's base port) through its select-then-data protocol.
class PortTrace : public PortObserver {
public:
    explicit PortTrace(VirtualPc& pc, uint16_t card_base = 0);
    ~PortTrace() override;
    PortTrace(const PortTrace&) = delete;
    PortTrace& operator=(const PortTrace&) = delete;

    void on_port(uint16_t port, bool write, bool wide, uint16_t value) override;
    void clear();
    // The writes to one port, in order.
    std::vector<PortAccess> writes_to(uint16_t port) const;

    std::vector<PortAccess> accesses;
    std::vector<Nanoseconds> times;  // of each access
    bool recording = true;           // off for the loads of megabytes
    uint32_t card_memory_writes = 0;
    uint32_t highest_card_address = 0;  // 24 bits, as the driver set them

private:
    VirtualPc& pc_;
    uint16_t card_base_;
    Gf1PortDecoder card_;
};
