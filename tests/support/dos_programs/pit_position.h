// Where timer channel 0 stands in its period, in clocks of 1 193 182 Hz.
#pragma once
#include <stdint.h>

// The player's divisor: one period is one timer interrupt.
constexpr uint16_t pit_period_clocks = 1193;

// 0 just after the interrupt's edge, up to pit_period_clocks - 1.
uint16_t pit_clocks_into_period();
