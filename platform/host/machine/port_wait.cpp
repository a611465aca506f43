// The machine's polling waits: `loops` loops of port reads one after
// another, each reading until the bits under `mask` equal `first` (even
// loops) or `second` (odd ones), a read and then port_access_cost each.
#include <algorithm>

#include "machine.h"

uint8_t Machine::poll_in8(uint16_t port, uint8_t mask, uint8_t first, uint8_t second, uint64_t loops) {
    PortDevice* ahead = polled_waits_ ? nullptr : ports.reader_ahead(port);
    uint8_t read = 0;
    Nanoseconds holds_until = 0;  // a read before then gives `read` again
    for (uint64_t done = 0; done < loops;) {
        if (time_.now >= holds_until && !(ahead && ahead->read_ahead(port, time_.now, read, holds_until))) {
            ahead = nullptr;
            holds_until = 0;
            read = ports.in8(port);
        }
        if ((read & mask) == (done % 2 ? second : first)) {
            ++done;
        } else if (holds_until > time_.now) {
            // The reads at now + k * cost, k >= 1, give the same value while
            // they come before it changes and the steps to them run no event.
            Nanoseconds limit = std::min(holds_until, time_.next_event);
            if (limit > time_.now) time_.now += (limit - 1 - time_.now) / port_access_cost * port_access_cost;
        }
        // An event on the way may change what the port gives.
        if (time_.next_event <= time_.now + port_access_cost) holds_until = 0;
        spend(port_access_cost);
    }
    return read;
}
