// VECTICK.COM: waits for the BIOS clock to tick, then prints interrupt
// vector 8 and the tick count: "VECTOR 8 = ssss:oooo TICKS = tttttttt".
// Run before and after another program it shows whether that program gave
// the timer back and kept the clock going; while the clock stands still it
// does not end.
#include "platform/dos_services.h"
#include "platform/interrupts.h"
#include "platform/program_entry.h"
#include "tests/support/dos_programs/bios_clock.h"
#include "tests/support/dos_programs/probe_text.h"

namespace {
void vector_and_ticks() {
    dos_resize(program_segment(), 0x1000);  // leave the rest to any program after us
    uint32_t start = bios_ticks();
    while (bios_ticks() == start) {
    }
    uint32_t ticks = bios_ticks();
    FarAddress vector = vector_get(8);
    line_text("VECTOR 8 = ");
    line_hex(vector >> 16, 4);
    line_text(":");
    line_hex(vector & 0xFFFF, 4);
    line_text(" TICKS = ");
    line_hex(ticks, 8);
    line_print();
}
}  // namespace

PROGRAM_ENTRY(vector_and_ticks)
