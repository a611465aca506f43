#include "dac.h"

void write_dac_entries(uint8_t first_entry, uint16_t entry_count, const uint8_t* components) {
    dac_write_start(first_entry);
    const uint8_t* end = components + 3u * entry_count;
    while (components != end) dac_write(*components++);
}
