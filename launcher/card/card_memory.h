// Card memory, one byte at a time: the address is set anew for every byte.
#pragma once
#include <stdint.h>

// Card addresses are 24 bits: bits 0..15 go to register 43h, 16..23 to 44h.
void dram_poke(uint32_t address, uint8_t value);
uint8_t dram_peek(uint32_t address);
