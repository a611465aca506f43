// TICKWAIT.COM: waits 36 ticks of the BIOS clock (about two seconds) and
// ends; in the intro's place it keeps the launcher's music playing for that long.
#include "platform/dos_services.h"
#include "platform/program_entry.h"
#include "tests/support/dos_programs/bios_clock.h"

namespace {
constexpr uint32_t wait_ticks = 36;

void tick_wait() {
    uint32_t start = bios_ticks();
    while (bios_ticks_between(start, bios_ticks()) < wait_ticks) {
    }
}
}  // namespace

PROGRAM_ENTRY(tick_wait)
