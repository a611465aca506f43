// The intro's pauses, counted in blanking intervals.
#include "pacing.h"

#include "platform/chips/vga.h"
#include "platform/ports.h"

void pause_blanking_starts(uint32_t count) { port_in8_count_rises(vga::input_status, vga::status_blanking, count); }

void delay_loop() { pause_blanking_starts(delay_loop_blanking_starts); }

void fade_step_pause(uint16_t step_delay) {
    pause_blanking_starts(uint32_t{step_delay} * fade_step_blanking_starts);
}
