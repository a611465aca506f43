// The samples, from the file through the staging buffer into card memory.
#pragma once
#include <stdint.h>

// Card memory the samples may fill: 1 MB, the most a card holds; the
// driver does not learn the size of a smaller card.
constexpr uint32_t card_memory_bytes = 0x100000;

// Uploads the samples that follow the patterns and fills their SampleInfo
// rows; false, with nothing uploaded, when the staging buffer cannot be had.
bool samples_upload(uint16_t sample_count);
