#pragma once
// Port accesses as the bus sees them, for exact sequence tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/devices/gf1_port_decoder.h"
#include "platform/host/machine/port_bus.h"

struct PortAccess {
    uint16_t port;
    bool write;
    bool wide;
    uint16_t value;
    bool operator==(const PortAccess&) const = default;
};
std::string describe(const PortAccess& a);
std::string describe(const std::vector<PortAccess>& trace);

// Records every access, and follows the card's memory writes through its
// select-then-data protocol.
class PortTrace : public PortObserver {
public:
    explicit PortTrace(uint16_t card_base) : card_base_(card_base), card_(card_base) {}
    void on_port(uint16_t port, bool write, bool wide, uint16_t value) override;

    std::vector<PortAccess> accesses;
    bool recording = true;  // off for the loads of megabytes
    uint32_t card_memory_writes = 0;
    uint32_t highest_card_address = 0;  // 24 bits, as the driver set them

private:
    uint16_t card_base_;
    Gf1PortDecoder card_;
};
