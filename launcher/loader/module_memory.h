// DOS memory blocks for the pattern block and the staging buffer.
#pragma once
#include <stdint.h>

// Paragraphs of 16 bytes; false when DOS has no block that large.
bool mem_alloc(uint16_t paragraphs, uint16_t* segment);
void mem_free(uint16_t segment);
