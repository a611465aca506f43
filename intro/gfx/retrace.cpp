// Waits on the display's retrace and blanking, read from input status 1.
#include "retrace.h"

#include "platform/chips/vga.h"
#include "platform/ports.h"
#include "vga_registers.h"

// The retrace lasts two lines (64 us), and an interrupt that the music
// serves while the wait polls can outlast it; the vertical blanking around
// it, bit 0 set without the lines' toggling, lasts 49 lines, and the
// retrace starts 12 lines into it. A blanking run of more than 20 lines'
// reads is one whose retrace went by unseen, and the wait returns there,
// still in that blanking, rather than a refresh later. In DOSBox with the
// song playing, at 1500 to 10000 cycles and at max, the run had lasted at
// most 14.5 of the longest of the three lines before when the retrace
// came; a retrace hidden by an interrupt of up to 29 lines (0.9 ms) is
// found again.
constexpr uint8_t hidden_retrace_lines = 20;

void wait_retrace() {
    port_in8_until_rise(vga::input_status, vga::status_vertical_retrace, vga::status_blanking,
                        hidden_retrace_lines);
}

void wait_blanking_start() {
    wait_input_status(vga::status_blanking, 0);
    wait_input_status(vga::status_blanking, vga::status_blanking);
}
