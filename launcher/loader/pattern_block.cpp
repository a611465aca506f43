// The pattern block read from the file into its DOS memory block.
#include "pattern_block.h"

#include "launcher/player/player_state.h"
#include "module_file.h"
#include "module_header.h"
#include "module_memory.h"
#include "platform/far_memory.h"

namespace {
constexpr uint32_t bytes_per_channel = 64 * 4;  // per pattern: 64 rows of 4-byte cells
constexpr uint32_t piece_bytes = 0x10000;
constexpr uint16_t piece_paragraphs = 0x1000;

// Pattern bytes past the end of the file read as 0, empty cells.
void read_or_clear(uint16_t segment, uint16_t offset, uint16_t count) {
    uint16_t got = file_read_far(segment, offset, count);
    if (got < count) far_fill(segment, static_cast<uint32_t>(offset) + got, 0, count - got);
}
}  // namespace

bool pattern_block_load() {
    uint32_t remaining = pattern_count() * bytes_per_channel * player.channel_count;
    uint16_t segment = 0;
    // At most 256 patterns of 8 channels, 32768 paragraphs: the count fits 16 bits.
    if (!mem_alloc(static_cast<uint16_t>(remaining / 16), &segment)) return false;
    player.pattern_segment = segment;
    // One DOS read takes at most 65535 bytes: a 64 KB piece is two reads.
    while (remaining >= piece_bytes) {
        read_or_clear(segment, 0, 0xFFFF);
        read_or_clear(segment, 0xFFFF, 1);
        segment = static_cast<uint16_t>(segment + piece_paragraphs);
        remaining -= piece_bytes;
    }
    read_or_clear(segment, 0, static_cast<uint16_t>(remaining));
    return true;
}
