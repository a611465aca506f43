/*
 * Each wait first lets a running interval end, then catches the start of the next, never its
 * middle.
 */
#include "retrace.h"

#include "vga_registers.h"

void wait_retrace() {
    wait_input_status(vga::status_vertical_retrace, 0);
    wait_input_status(vga::status_vertical_retrace, vga::status_vertical_retrace);
}

void wait_blanking_start() {
    wait_input_status(vga::status_blanking, 0);
    wait_input_status(vga::status_blanking, vga::status_blanking);
}
