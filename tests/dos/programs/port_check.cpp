// Port writes from near memory, seen through the DAC, which reads back what
// it was given: a run of entries written as bytes from memory comes back in
// memory order, and the entries either side of the run keep their colour.
#include "platform/chips/vga.h"
#include "platform/ports.h"
#include "platform_check.h"
#include "tests/support/dos_programs/probe_text.h"

namespace {
constexpr uint8_t first_entry = 40;
constexpr uint16_t entry_count = 20;
constexpr uint8_t edge[3] = {63, 0, 63};

// One byte in front, so that the run starts at an odd address.
uint8_t buffer[1 + 3 * entry_count];

uint8_t run_byte(int i) { return static_cast<uint8_t>((i * 11 + 5) & vga::dac_component_mask); }

void write_entry(uint8_t entry, const uint8_t* rgb) {
    port_out8(vga::dac_write_index, entry);
    for (int c = 0; c < 3; ++c) port_out8(vga::dac_data, rgb[c]);
}

bool entry_reads(uint8_t entry, const uint8_t* rgb) {
    port_out8(vga::dac_read_index, entry);
    bool same = true;
    for (int c = 0; c < 3; ++c) same = port_in8(vga::dac_data) == rgb[c] && same;
    return same;
}
}  // namespace

void port_checks() {
    const uint8_t* run = &buffer[1];
    for (int i = 0; i < 3 * entry_count; ++i) buffer[1 + i] = run_byte(i);
    write_entry(first_entry - 1, edge);
    write_entry(first_entry + entry_count, edge);
    port_out8(vga::dac_write_index, first_entry);
    port_out8_bytes(vga::dac_data, run, 3 * entry_count);

    bool in_order = true;
    for (uint16_t e = 0; e < entry_count; ++e) in_order = entry_reads(first_entry + e, &run[3 * e]) && in_order;
    line_check("BYTES FROM MEMORY TO A PORT IN ORDER", in_order);
    line_check("NO PORT WRITE BEYOND THE BYTES",
               entry_reads(first_entry - 1, edge) && entry_reads(first_entry + entry_count, edge));
}
