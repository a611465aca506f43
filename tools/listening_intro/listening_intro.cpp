// A stand-in for the intro in end-to-end runs: it only lets time pass, so
// that the launcher's music plays for LISTENING_SECONDS. Built as a shared
// object, which the recorder runs as pilmo.dat when given --native-intro.
#include <stdint.h>

#include "platform/chips/vga.h"
#include "platform/ports.h"
#include "platform/program_entry.h"

namespace {
constexpr uint32_t reads_per_second = 1000000;  // one microsecond a port access

// Reading the VGA's input status only takes time.
void listen() {
    for (uint32_t i = 0; i < LISTENING_SECONDS * reads_per_second; ++i) port_in8(vga::input_status);
}
}  // namespace

PROGRAM_ENTRY(listen)
