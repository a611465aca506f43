#include "pacing.h"

#include "retrace.h"

void pause_blanking_starts(uint32_t count) {
    for (; count != 0; --count) wait_blanking_start();
}

void delay_loop() { pause_blanking_starts(delay_loop_blanking_starts); }

void fade_step_pause(uint16_t step_delay) {
    pause_blanking_starts(uint32_t{step_delay} * fade_step_blanking_starts);
}
