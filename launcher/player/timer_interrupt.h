// The timer interrupt of the running player.
#pragma once
#include "platform/interrupts.h"

// The previous timer handler still runs on every 55th interrupt, about
// 18.2 times a second, as it did before the player sped the timer up.
constexpr uint16_t interrupts_per_chained_tick = 55;

// What player_start stores in vector 8.
void timer_isr();
// The body behind timer_isr: returns the previous handler's address on
// every 55th interrupt, to pass the interrupt on to it, otherwise 0.
FarAddress timer_interrupt_body();
// One player tick: a row tick when the row's ticks are used up, otherwise an effect tick.
void player_tick();
