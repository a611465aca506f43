// Card memory peeked and poked a byte at a time through the card's ports.
#include "card_memory.h"

#include "card_registers.h"

namespace {
void dram_address(uint32_t address) {
    card_write16(gf1::dram_address_low, static_cast<uint16_t>(address));
    // For address 010000h this writes 01h, after a low word of 0.
    card_write8(gf1::dram_address_high, static_cast<uint8_t>(address >> 16));
}
}  // namespace

void dram_poke(uint32_t address, uint8_t value) {
    dram_address(address);
    port_out8(card_port(gf1::dram_data), value);
}

uint8_t dram_peek(uint32_t address) {
    dram_address(address);
    return port_in8(card_port(gf1::dram_data));
}
