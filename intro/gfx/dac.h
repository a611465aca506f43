// The DAC takes an entry index once, then three 6-bit components (red,
// green, blue) per entry, moving on to the next entry by itself.
#pragma once
#include <stdint.h>

#include "platform/chips/vga.h"
#include "platform/ports.h"

inline void dac_write_start(uint8_t first_entry) { port_out8(vga::dac_write_index, first_entry); }
inline void dac_write(uint8_t component) { port_out8(vga::dac_data, component); }

// Entries first_entry .. first_entry + entry_count - 1 from 3 * entry_count
// components in DAC form.
void write_dac_entries(uint8_t first_entry, uint16_t entry_count, const uint8_t* components);
