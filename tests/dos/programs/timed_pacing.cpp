// The intro's pauses unchanged, under other names, and timed ones in front.
#define delay_loop delay_loop_untimed
#define fade_step_pause fade_step_pause_untimed
#include "intro/gfx/pacing.cpp"
#undef delay_loop
#undef fade_step_pause

#include "frame_timing.h"

void delay_loop() {
    pause_entered();
    delay_loop_untimed();
    pause_returned(delay_loop_blanking_starts);
}

void fade_step_pause(uint16_t step_delay) {
    pause_entered();
    fade_step_pause_untimed(step_delay);
    pause_returned(uint32_t{step_delay} * fade_step_blanking_starts);
}
