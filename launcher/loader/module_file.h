// The module file, read only, through DOS. The handle is player.file_handle.
#pragma once
#include <stdint.h>

// On failure sets load_error to 1.
bool file_open(const char* name);
// Reads up to `count` bytes; returns how many the file still held (0 after
// its end or on a read error).
uint16_t file_read_near(void* to, uint16_t count);
uint16_t file_read_far(uint16_t segment, uint16_t offset, uint16_t count);
void file_seek_start();
void file_close();
