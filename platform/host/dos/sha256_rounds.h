#pragma once
// The rounds of SHA-256 over whole 64-byte blocks, on the eight words of
// the state, two ways: in portable code, and with the x86 SHA instructions
// (where the processor lacks them, the portable code stands in).
#include <cstddef>
#include <cstdint>

extern const uint32_t sha256_round_constants[64];
void sha256_blocks_portable(uint32_t* state, const uint8_t* blocks, size_t count);
void sha256_blocks_cpu(uint32_t* state, const uint8_t* blocks, size_t count);
