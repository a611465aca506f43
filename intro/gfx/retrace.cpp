#include "retrace.h"

#include "vga_registers.h"

void wait_retrace() {
    while (input_status() & vga::status_vertical_retrace) {
    }
    while (!(input_status() & vga::status_vertical_retrace)) {
    }
}

void wait_blanking_start() {
    while (input_status() & vga::status_blanking) {
    }
    while (!(input_status() & vga::status_blanking)) {
    }
}
