// The module's header: its layout, the song fields and the sample headers.
#pragma once
#include <stdint.h>

constexpr uint16_t long_header_bytes = 1084;  // 31 samples, signature at 1080
constexpr uint16_t signature_offset = 1080;
constexpr uint16_t short_header_bytes = 600;  // 15 samples, no signature
constexpr uint16_t sample_headers_offset = 20;
constexpr uint16_t sample_header_bytes = 30;

// Reads the header into header_buffer and recognises the layout (leaving
// the file at the first pattern); sets channel_count, master_volume,
// signature_found, song_length, restart_position and order_table. Returns
// the number of samples, 31 or 15.
uint16_t module_header_read();
// One more than the largest order-list entry: every entry names a pattern in the block.
uint16_t pattern_count();
// A big-endian word of header_buffer.
uint16_t header_word(uint16_t offset);
