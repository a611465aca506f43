// The tempo accumulator's increment for a tick rate.
#pragma once
#include <stdint.h>

// floor(h x 2^32 / 1000): h ticks a second at the player's 1000 interrupts
// a second. Rates up to 999 are meaningful; 0 stops the ticks.
uint32_t tempo_increment_for(uint16_t ticks_per_second);
