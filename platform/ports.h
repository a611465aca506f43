#pragma once
// Port input and output, 8 and 16 bits wide. A 16-bit access moves the low
// byte through `port` and the high byte through `port + 1`.
#include <stdint.h>

#if defined(PLATFORM_DOS)
#include "dos/ports_inline.h"
#else
uint8_t port_in8(uint16_t port);
uint16_t port_in16(uint16_t port);
void port_out8(uint16_t port, uint8_t value);
void port_out16(uint16_t port, uint16_t value);
#endif
