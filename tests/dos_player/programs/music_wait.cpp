// In the intro's place: waits a fixed number of BIOS clock ticks (the
// build sets how many) and ends, so that the launcher plays its module for
// a known time. While the player runs the BIOS clock goes about 18.18 times
// a second.
#include "platform/dos_services.h"
#include "platform/program_entry.h"
#include "tests/support/dos_programs/bios_clock.h"

namespace {
void music_wait() {
    uint32_t start = bios_ticks();
    while (bios_ticks_between(start, bios_ticks()) < WAIT_TICKS) {
    }
}
}  // namespace

PROGRAM_ENTRY(music_wait)
