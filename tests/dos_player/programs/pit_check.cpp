// PITCHK.COM: checks the timed launcher's PIT reading. With interrupts off
// it programs channel 0 as the player does, reads the position in the
// period many times and prints
//   FIRST ffff READS rrrr WRAPS wwww BACKSTEPS bbbb LARGEST STEP ssss HIGHEST hhhh
// (hexadecimal): the first position, read right after the programming,
// which starts a period; a position that goes back by less than half a
// period is a back step; a wrap is the start of a new period.
#include "platform/chips/pit.h"
#include "platform/dos_services.h"
#include "platform/interrupts.h"
#include "platform/ports.h"
#include "platform/program_entry.h"
#include "tests/support/dos_programs/pit_position.h"
#include "tests/support/dos_programs/probe_text.h"

namespace {
constexpr uint16_t reads = 20000;

void pit_program(uint16_t divisor) {
    port_out8(pit::control_port, pit::channel_0_square_wave);
    port_out8(pit::channel_0_port, static_cast<uint8_t>(divisor));
    port_out8(pit::channel_0_port, static_cast<uint8_t>(divisor >> 8));
}

void pit_check() {
    interrupts_disable();
    pit_program(pit_period_clocks);
    uint16_t wraps = 0, back_steps = 0, largest_step = 0, highest = 0;
    uint16_t first = pit_clocks_into_period();
    uint16_t previous = first;
    for (uint16_t i = 0; i < reads; ++i) {
        uint16_t now = pit_clocks_into_period();
        if (now > highest) highest = now;
        if (now < previous) {
            if (previous - now > pit_period_clocks / 2) ++wraps;
            else ++back_steps;
        } else if (now - previous > largest_step) {
            largest_step = static_cast<uint16_t>(now - previous);
        }
        previous = now;
    }
    pit_program(0);  // the BIOS's rate again
    interrupts_enable();
    line_text("FIRST ");
    line_hex(first, 4);
    line_text(" READS ");
    line_hex(reads, 4);
    line_text(" WRAPS ");
    line_hex(wraps, 4);
    line_text(" BACKSTEPS ");
    line_hex(back_steps, 4);
    line_text(" LARGEST STEP ");
    line_hex(largest_step, 4);
    line_text(" HIGHEST ");
    line_hex(highest, 4);
    line_print();
}
}  // namespace

PROGRAM_ENTRY(pit_check)
