// Where timer channel 0 stands in its period, read back through the PIT.
#include "pit_position.h"

#include "platform/chips/pit.h"
#include "platform/ports.h"

namespace {
// Read-back: latch channel 0's count and its status byte together.
constexpr uint8_t read_back_count_and_status_0 = 0xC2;
constexpr uint8_t status_output_high = 0x80;
// The output is high for the first half of an odd period, one clock longer.
constexpr uint16_t first_half_clocks = (pit_period_clocks + 1) / 2;
}  // namespace

// The player runs the channel as a square wave, whose count goes down by two
// each clock and so covers the divisor twice a period, once while the output
// is high and once while it is low: the count alone tells only the place in
// a half period, the status byte's output bit tells which half.
uint16_t pit_clocks_into_period() {
    port_out8(pit::control_port, read_back_count_and_status_0);
    uint8_t status = port_in8(pit::channel_0_port);  // the status comes first
    uint16_t count = port_in8(pit::channel_0_port);
    count |= static_cast<uint16_t>(port_in8(pit::channel_0_port)) << 8;
    if (count > pit_period_clocks) count = pit_period_clocks;
    uint16_t into_half = static_cast<uint16_t>((pit_period_clocks - count) / 2);
    if (status & status_output_high) return into_half;
    uint16_t position = static_cast<uint16_t>(first_half_clocks + into_half);
    // DOSBox lets the count reach 0 in the second half too, a clock too far.
    return position < pit_period_clocks ? position : static_cast<uint16_t>(pit_period_clocks - 1);
}
