#pragma once
// The VGA's ports and the register values the intro uses, shared by the
// intro's primitives and the virtual PC's adapter.
#include <stdint.h>

namespace vga {

constexpr uint16_t attribute_port = 0x3C0;  // index and data by turns
constexpr uint16_t misc_output_write = 0x3C2;
constexpr uint16_t sequencer_index = 0x3C4;
constexpr uint16_t sequencer_data = 0x3C5;
constexpr uint16_t pel_mask = 0x3C6;
constexpr uint16_t dac_read_index = 0x3C7;
constexpr uint16_t dac_write_index = 0x3C8;
constexpr uint16_t dac_data = 0x3C9;
constexpr uint16_t misc_output_read = 0x3CC;
constexpr uint16_t graphics_index = 0x3CE;
constexpr uint16_t graphics_data = 0x3CF;
constexpr uint16_t crtc_index = 0x3D4;
constexpr uint16_t crtc_data = 0x3D5;
constexpr uint16_t input_status = 0x3DA;

constexpr uint8_t dac_component_mask = 0x3F;  // 6 bits of red, green or blue

constexpr uint8_t status_blanking = 0x01;  // horizontal or vertical blanking
constexpr uint8_t status_vertical_retrace = 0x08;

// Sequencer registers.
constexpr uint8_t map_mask = 0x02;
constexpr uint8_t memory_mode = 0x04;
constexpr uint8_t memory_mode_chain4 = 0x08;     // CPU address bits 1..0 pick the plane
constexpr uint8_t memory_mode_unchained = 0x06;  // chain-4 off
constexpr uint8_t map_mask_all_planes = 0x0F;

// Graphics controller registers.
constexpr uint8_t read_map_select = 0x04;

// CRTC registers.
constexpr uint8_t overflow = 0x07;
constexpr uint8_t max_scan_line = 0x09;
constexpr uint8_t display_start_high = 0x0C;
constexpr uint8_t display_start_low = 0x0D;
constexpr uint8_t vertical_retrace_end = 0x11;
constexpr uint8_t row_offset = 0x13;
constexpr uint8_t underline_location = 0x14;
constexpr uint8_t mode_control = 0x17;
constexpr uint8_t last_protected = overflow;  // 00h..07h

constexpr uint8_t overflow_line_compare_8 = 0x10;   // bit 8 of the line compare
constexpr uint8_t max_scan_line_count_mask = 0x1F;  // scan lines a row, minus one
constexpr uint8_t max_scan_line_double_scan = 0x80;
constexpr uint8_t vertical_retrace_end_protect = 0x80;  // 00h..07h read only, but for the line compare's bit 8
constexpr uint8_t underline_doubleword = 0x40;
constexpr uint8_t mode_control_address_wrap = 0x20;  // word addresses wrap at bit 15, not 13
constexpr uint8_t mode_control_byte_mode = 0x40;

constexpr uint8_t max_scan_line_seven_lines = 0x46;  // every pixel row on 7 scan lines
constexpr uint8_t underline_off = 0x00;              // doubleword addressing off
constexpr uint8_t mode_control_byte = 0xE3;          // byte addressing

// The display timing of the 400-line modes: 25.175 MHz dot clock, 800 dots
// by 449 lines, 70.086 frames a second.
constexpr uint32_t dot_clock_hz = 25'175'000;
constexpr uint32_t dots_per_line = 800;
constexpr uint32_t lines_per_frame = 449;

constexpr uint16_t video_segment = 0xA000;

}  // namespace vga
