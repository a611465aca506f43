#pragma once
// The 8259 interrupt controller's ports and commands, shared by the
// launcher's timer interrupt and the virtual PC's controller.
#include <stdint.h>

namespace pic {

constexpr uint16_t command_port = 0x20;
constexpr uint16_t mask_port = 0x21;
constexpr uint8_t non_specific_eoi = 0x20;  // ends the interrupt of highest priority in service

// The BIOS sets the controller up so that IRQ n raises interrupt 8 + n.
constexpr uint8_t first_vector = 0x08;
constexpr uint8_t timer_vector = first_vector + 0;  // IRQ 0, the interval timer

}  // namespace pic
