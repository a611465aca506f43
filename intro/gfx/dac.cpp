// The DAC's entry index and components written through its ports.
#include "dac.h"

void write_dac_entries(uint8_t first_entry, uint16_t entry_count, const uint8_t* components) {
    dac_write_start(first_entry);
    port_out8_bytes(vga::dac_data, components, static_cast<uint16_t>(3u * entry_count));
}
