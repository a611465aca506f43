// PLATCHK.COM's parts: the far memory, port and DOS service calls of
// platform/ checked in real mode, each printing its checks' lines.
#pragma once
#include <stdint.h>

// The block to work in and its size, in paragraphs.
constexpr uint16_t check_block_paragraphs = 0x3000;

void far_memory_checks(uint16_t block);
void port_checks();
void dos_memory_checks(uint16_t block);
// Reads DATA.BIN, whose byte i is data_file_byte(i).
void dos_file_checks(uint16_t block);

constexpr uint16_t data_file_size = 500;
constexpr uint8_t data_file_byte(uint32_t i) { return static_cast<uint8_t>(i * 7 + 3); }
