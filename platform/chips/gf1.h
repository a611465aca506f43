#pragma once
// The GF1 sound chip's ports and registers, shared by the launcher's driver
// and the virtual PC's card. Ports are offsets from the card's base port.
#include <stdint.h>

namespace gf1 {

// --- ports, relative to the base port ---
constexpr uint16_t mix_control = 0x000;  // write: bit 1 mutes the line output
constexpr uint16_t irq_status = 0x006;
constexpr uint16_t voice_select = 0x102;
constexpr uint16_t register_select = 0x103;
constexpr uint16_t data_low = 0x104;    // 16-bit register data (low byte here)
constexpr uint16_t data_high = 0x105;   // 8-bit register data
constexpr uint16_t dram_data = 0x107;   // card memory at the address in 43h/44h
constexpr uint16_t delay_port = 0x300;  // absolute: read only to wait, by the probe

// Mix control bits: bit 0 turns the line input off, bit 1 the line output.
constexpr uint8_t mix_line_in_off = 0x01;
constexpr uint8_t mix_line_out_off = 0x02;
constexpr uint8_t mix_output_on = mix_line_in_off;
constexpr uint8_t mix_output_off = mix_line_in_off | mix_line_out_off;

// --- global registers ---
constexpr uint8_t dma_control = 0x41;
constexpr uint8_t dram_address_low = 0x43;   // 16-bit: address bits 0..15
constexpr uint8_t dram_address_high = 0x44;  // 8-bit: address bits 16..23
constexpr uint8_t timer_control = 0x45;
constexpr uint8_t sampling_control = 0x49;
constexpr uint8_t reset = 0x4C;
constexpr uint8_t active_voices = 0x0E;
constexpr uint8_t irq_source = 0x8F;
constexpr uint8_t read_offset = 0x80;  // a register number plus this reads it

// Reset register bits.
constexpr uint8_t reset_hold = 0x00;
constexpr uint8_t reset_run = 0x01;     // out of reset
constexpr uint8_t reset_dac_on = 0x02;  // the voices play and move
constexpr uint8_t reset_irq_on = 0x04;
constexpr uint8_t reset_run_dac_irq = reset_run | reset_dac_on | reset_irq_on;  // 07h

// Active voices: C0h together with the count minus one in bits 4..0.
constexpr uint8_t active_voices_count_mask = 0x1F;
constexpr uint8_t active_voices_value(uint8_t voices) { return static_cast<uint8_t>(0xC0 | (voices - 1)); }

// --- voice registers ---
constexpr uint8_t voice_control = 0x00;
constexpr uint8_t frequency_control = 0x01;
constexpr uint8_t loop_start_high = 0x02;
constexpr uint8_t loop_start_low = 0x03;
constexpr uint8_t end_high = 0x04;
constexpr uint8_t end_low = 0x05;
constexpr uint8_t ramp_rate = 0x06;
constexpr uint8_t ramp_start = 0x07;
constexpr uint8_t ramp_end = 0x08;
constexpr uint8_t current_volume = 0x09;
constexpr uint8_t position_high = 0x0A;
constexpr uint8_t position_low = 0x0B;
constexpr uint8_t pan_position = 0x0C;
constexpr uint8_t ramp_control = 0x0D;
constexpr uint8_t position_high_read = 0x8A;
constexpr uint8_t position_low_read = 0x8B;
constexpr uint8_t voice_register_count = 0x0E;  // 00h..0Dh, and 80h..8Dh to read them

// Ramp rate: the volume step in bits 5..0, the frames between steps in
// bits 7..6 (1, 8, 64 or 512).
constexpr uint8_t ramp_rate_step_mask = 0x3F;
constexpr int ramp_rate_interval_shift = 6;

// Pan position: 0 (left) to 15 (right) in bits 3..0.
constexpr uint8_t pan_mask = 0x0F;

// Voice control bits.
constexpr uint8_t voice_stopped = 0x01;
constexpr uint8_t voice_stop = 0x02;
constexpr uint8_t voice_16bit = 0x04;
constexpr uint8_t voice_loop = 0x08;
constexpr uint8_t voice_bidirectional = 0x10;
constexpr uint8_t voice_irq = 0x20;
constexpr uint8_t voice_backward = 0x40;
constexpr uint8_t voice_irq_pending = 0x80;                 // set by the card; a write cannot set it
constexpr uint8_t voice_halt = voice_stopped | voice_stop;  // 03h

// Ramp control bits.
constexpr uint8_t ramp_stopped = 0x01;
constexpr uint8_t ramp_stop = 0x02;
constexpr uint8_t ramp_rollover = 0x04;
constexpr uint8_t ramp_loop = 0x08;
constexpr uint8_t ramp_bidirectional = 0x10;
constexpr uint8_t ramp_irq = 0x20;
constexpr uint8_t ramp_down = 0x40;
constexpr uint8_t ramp_irq_pending = 0x80;               // set by the card; a write cannot set it
constexpr uint8_t ramp_halt = ramp_stopped | ramp_stop;  // 03h

// A card byte address as the high and low address registers hold it:
// bits 19..7 in the high register, bits 6..0 at bits 15..9 of the low one.
constexpr uint16_t address_high(uint32_t address) { return static_cast<uint16_t>(address >> 7); }
constexpr uint16_t address_low(uint32_t address) { return static_cast<uint16_t>((address & 0x7F) << 9); }

}  // namespace gf1
