#pragma once
// The 8253/8254 interval timer's ports and control word, shared by the
// launcher's timer service and the virtual PC's timer.
#include <stdint.h>

namespace pit {

constexpr uint32_t input_hz = 1'193'182;
constexpr uint16_t channel_0_port = 0x40;
constexpr uint16_t port_count = 4;  // channels 0 to 2, then the control word
constexpr uint16_t control_port = 0x43;

// The control word: the channel in bits 7..6, how the count is read and
// written in bits 5..4, the mode in bits 3..1, BCD counting in bit 0.
constexpr uint8_t control_channel(uint8_t control) { return control >> 6; }
constexpr uint8_t control_access(uint8_t control) { return (control >> 4) & 3; }
namespace access {
constexpr uint8_t latch = 0;  // a latch command: the count is held until read
constexpr uint8_t low = 1;
constexpr uint8_t high = 2;
constexpr uint8_t low_then_high = 3;
}  // namespace access

constexpr uint8_t channel_0_latch = 0x00;
constexpr uint8_t channel_0_square_wave = 0x36;  // channel 0, low then high byte, mode 3, binary

}  // namespace pit
