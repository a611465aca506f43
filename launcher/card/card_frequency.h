// The card's frequency-control value for every note period.
#pragma once
#include <stdint.h>

constexpr uint16_t lowest_tuned_period = 108;  // slots below stay 0

// Fills frequency_table for periods 108..907; the slots below are not touched.
void frequency_table_build();
