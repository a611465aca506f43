// Indexed VGA registers written as one 16-bit value: the index in the low
// byte goes to the index port, the value in the high byte to the data port;
// and the wait on input status 1.
#pragma once
#include <stdint.h>

#include "platform/chips/vga.h"
#include "platform/ports.h"

inline void sequencer_write(uint8_t index, uint8_t value) {
    port_out16(vga::sequencer_index, static_cast<uint16_t>(index | (value << 8)));
}

inline void crtc_write(uint8_t index, uint8_t value) {
    port_out16(vga::crtc_index, static_cast<uint16_t>(index | (value << 8)));
}

// Polls input status 1 until its bits under `mask` equal `value`.
inline void wait_input_status(uint8_t mask, uint8_t value) { port_in8_until(vga::input_status, mask, value); }
