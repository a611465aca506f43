// The intro's counted pauses, measured in blanking intervals so that they
// last the same on every machine and never touch the timer.
//
// Calibration. The modes the intro pauses in, 13h and text mode 03h, both
// show 400 scan lines of a 449-line frame at 31.469 kHz (70.086 frames a
// second). A blanking interval begins on each displayed line; the vertical
// blanking after the last one is a single interval. So 400 starts make one
// frame of 14.268 ms, 35.67 us a start on average, and a pause of n starts
// lasts n / 400 frames, give or take the 49 lines (1.56 ms) of one vertical
// blanking, depending on where in the frame it begins.
//
// delay_loop stands for 60000 turns of an empty loop and lasts 150 ms:
// 4205 starts (10.51 frames). A fade step pause of d stands for d * 4095
// such turns, d * 4095 / 60000 of a delay_loop: 287 starts for each unit of
// d (286.99 exactly), so step delay 5 gives 1435 starts, 51.2 ms.
//
// In DOSBox, against the BIOS clock: 351 frames and 140458 blanking starts
// in 91 ticks (5.0 s), and 27 ticks for ten delay_loop calls (1.5 s).
#pragma once
#include <stdint.h>

constexpr uint32_t blanking_starts_per_frame = 400;
constexpr uint32_t delay_loop_blanking_starts = 4205;
constexpr uint32_t fade_step_blanking_starts = 287;  // per unit of step delay

void delay_loop();
// The pause after each step of fade_in_palette.
void fade_step_pause(uint16_t step_delay);
void pause_blanking_starts(uint32_t count);
