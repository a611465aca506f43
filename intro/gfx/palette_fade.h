// Fades of DAC entries in from black.
#pragma once
#include <stdint.h>

// Fades DAC entries first_entry .. first_entry + entry_count - 1 in from
// black: step L (from 1) writes every component as min(target, L), starting
// at the beginning of a blanking interval, then pauses for step_delay
// (pacing.h). Ends after the step in which every component reached its
// target, so the fade takes max(1, largest target) steps. `target` holds the
// 3 * entry_count components in DAC form, the first for first_entry.
// entry_count is 1..256, step_delay at least 1.
void fade_in_palette(uint8_t first_entry, uint16_t entry_count, const uint8_t* target, uint16_t step_delay);
