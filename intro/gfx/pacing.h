#pragma once
// The intro's counted pauses, measured in blanking intervals so that they
// last the same on every machine and never touch the timer.
//
// Calibration. Both modes the intro pauses in run 449 scan lines a frame at
// 31.469 kHz (70.086 frames a second). A blanking interval begins on each of
// the 400 displayed lines; the vertical blanking after them is one long
// interval. So 400 starts make one frame of 14.268 ms, 28.03 us a start on
// average, and a pause of n starts lasts n / 400 frames, give or take the
// 49 lines (1.56 ms) of one vertical blanking, depending on where the pause
// begins.
//
// delay_loop stands for 60000 turns of an empty loop and lasts 150 ms:
// 4205 starts (10.51 frames). A fade step pause of d stands for d * 4095
// such turns, d * 4095 / 60000 of a delay_loop: 287 starts for each unit of
// d (286.99 exactly), so step delay 5 gives 1435 starts, 51.2 ms.
#include <stdint.h>

constexpr uint32_t blanking_starts_per_frame = 400;
constexpr uint32_t delay_loop_blanking_starts = 4205;
constexpr uint32_t fade_step_blanking_starts = 287;  // per unit of step delay

void delay_loop();
// The pause after each step of fade_in_palette.
void fade_step_pause(uint16_t step_delay);
void pause_blanking_starts(uint32_t count);
