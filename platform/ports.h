#pragma once
// Port input and output, 8 and 16 bits wide. A 16-bit access moves the low
// byte through `port` and the high byte through `port + 1`.
//
// The polling waits, one read after another as a loop of port_in8 makes
// them: port_in8_until(port, mask, value) reads until the bits under `mask`
// equal `value` and returns the value that matched; port_in8_count_rises
// (port, mask, count), `count` times, reads until the bits under `mask` are
// all clear and then until they are all set.
//
// port_in8_until_rise(port, rise_mask, run_mask, factor) waits for one rise
// of the bits under `rise_mask` (all clear, then all set) and returns the
// read that saw them set. A rise that lasts only a few reads can fall whole
// into an interrupt served between two reads; where it comes early in a long
// run of the bits under `run_mask` all set, the run's length tells: the wait
// also returns, with the rise bits clear, once such a run has lasted more
// than `factor` times as many reads as the longest of the three periods
// before it (a run not all set and the run set after it). An interrupt only
// makes runs shorter in reads, never longer, so no clock is needed. The
// wait has that measure only after three whole periods, so it never ends
// that way in the run it was entered in.
// (rise_wait_loop.h holds the loop.)
//
// port_out8_bytes(port, from, count) writes the `count` bytes at `from` to
// `port`, one after another in memory order, as that many port_out8 would.
#include <stdint.h>

// Declared once for both builds; the DOS build defines them inline.
uint8_t port_in8(uint16_t port);
uint16_t port_in16(uint16_t port);
void port_out8(uint16_t port, uint8_t value);
void port_out16(uint16_t port, uint16_t value);
uint8_t port_in8_until(uint16_t port, uint8_t mask, uint8_t value);
uint8_t port_in8_until_rise(uint16_t port, uint8_t rise_mask, uint8_t run_mask, uint8_t factor);
void port_in8_count_rises(uint16_t port, uint8_t mask, uint32_t count);
void port_out8_bytes(uint16_t port, const uint8_t* from, uint16_t count);

#if defined(PLATFORM_DOS)
#include "dos/ports_inline.h"
#endif
