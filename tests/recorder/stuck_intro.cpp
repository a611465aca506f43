// Stand-in intros for the recorder's limit on real time: one that never
// touches a port again, so virtual time stands still, and one that reads a
// port only now and then, so virtual time crawls. Built as shared objects
// and run with --native-intro.
#include <stdint.h>

#include "platform/ports.h"
#include "platform/program_entry.h"

namespace {
constexpr uint16_t vga_status_port = 0x3DA;

void stay() {
    volatile uint32_t spins = 0;
    for (;;) {
#if PORT_READ_EVERY
        if (spins % PORT_READ_EVERY == 0) port_in8(vga_status_port);
#endif
        spins = spins + 1;
    }
}
}  // namespace

PROGRAM_ENTRY(stay)
