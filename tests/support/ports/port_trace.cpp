// A virtual PC's port accesses recorded as the bus sees them.
#include "port_trace.h"

#include <algorithm>
#include <cstdio>

std::string describe(const PortAccess& a) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%s %03Xh %s %0*Xh", a.write ? "out" : "in", a.wide ? "16" : "8", a.port,
                  a.write ? "<-" : "->", a.wide ? 4 : 2, a.value);
    return text;
}

std::string describe(const std::vector<PortAccess>& trace) {
    std::string all;
    for (const PortAccess& a : trace) all += describe(a) + "\n";
    return all;
}

PortTrace::PortTrace(VirtualPc& pc, uint16_t card_base) : pc_(pc), card_base_(card_base), card_(card_base) {
    pc_.machine.ports.set_observer(this);
}

PortTrace::~PortTrace() { pc_.machine.ports.set_observer(nullptr); }

void PortTrace::on_port(uint16_t port, bool write, bool wide, uint16_t value) {
    if (recording) {
        accesses.push_back({port, write, wide, value});
        times.push_back(pc_.machine.now());
    }
    if (!write || card_base_ == 0) return;
    Gf1Access a = card_.decode(port, write, wide, value);
    if (a.kind != Gf1Access::Kind::memory_data) return;
    ++card_memory_writes;
    highest_card_address = std::max(highest_card_address, a.memory_address);
}

void PortTrace::clear() {
    accesses.clear();
    times.clear();
}

std::vector<PortAccess> PortTrace::writes_to(uint16_t port) const {
    std::vector<PortAccess> out;
    for (const PortAccess& a : accesses)
        if (a.write && a.port == port) out.push_back(a);
    return out;
}
