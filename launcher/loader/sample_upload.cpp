// The samples read through the staging buffer into card memory.
#include "sample_upload.h"

#include "launcher/card/card_detect.h"
#include "launcher/card/card_memory.h"
#include "launcher/player/player_state.h"
#include "module_file.h"
#include "module_header.h"
#include "module_memory.h"
#include "platform/far_memory.h"

namespace {
constexpr uint16_t staging_paragraphs = 0x1000;   // 64 KB
constexpr uint16_t longest_sample_bytes = 65534;  // 32767 words, the most 16 bits of bytes hold
constexpr uint16_t empty_sample_words = 2;        // this or less carries no sound

// Moves the file on by `count` bytes; a DOS file can only be read forward.
void pass_over(uint32_t count) {
    while (count > 0) {
        uint16_t piece = count > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(count);
        if (file_read_far(player.staging_buffer, 0, piece) < piece) return;  // the file has ended
        count -= piece;
    }
}

// Returns the number of bytes that reached the staging buffer. A sample
// longer than 16 bits of bytes keeps its first 65534, the rest is passed
// over so that the samples after it are read from their own bytes; a sample
// cut short by the end of the file keeps what the file holds.
uint16_t sample_read(uint32_t bytes) {
    uint16_t wanted = bytes > longest_sample_bytes ? longest_sample_bytes : static_cast<uint16_t>(bytes);
    uint16_t got = file_read_far(player.staging_buffer, 0, wanted);
    if (got == wanted) pass_over(bytes - wanted);
    return got;
}

// Writes the staged bytes, then the last once more: the card interpolates
// towards the byte after the one it plays.
void sample_to_card(uint32_t start, uint16_t length) {
    if (!card_found()) return;  // the sample table is filled all the same
    uint8_t last = 0;
    for (uint16_t i = 0; i < length; ++i) {
        last = far_peek8(player.staging_buffer, i);
        dram_poke(start + i, last);
    }
    dram_poke(start + length, last);
}

void sample_load(SampleInfo& info, uint16_t header) {
    info.length = 0;
    uint16_t words = header_word(static_cast<uint16_t>(header + 22));
    uint32_t bytes = 2u * words;
    if (words <= empty_sample_words) {
        pass_over(bytes);
    } else {
        uint16_t length = sample_read(bytes);
        // A sample that would run past the end of card memory is left out,
        // rather than wrapping over the samples at its start.
        bool fits = player.upload_address + length + 1 <= card_memory_bytes;
        if (length > 2 * empty_sample_words && fits) {
            info.length = length;
            info.start = player.upload_address;
            sample_to_card(info.start, length);
            player.upload_address = info.start + length + 1;
        }
    }
    info.finetune = player.header_buffer[header + 24] & 0x0F;
    info.volume = player.header_buffer[header + 25];

    // Loop values are in words in the layouts with a signature, in bytes in the oldest one.
    uint32_t loop_start = header_word(static_cast<uint16_t>(header + 26));
    uint32_t loop_length = header_word(static_cast<uint16_t>(header + 28));
    if (player.signature_found) {
        loop_start *= 2;
        loop_length *= 2;
    }
    if (loop_start > info.length) {
        // A loop that starts past the end cannot be played: the sample plays once.
        loop_start = 0;
        loop_length = 0;
    } else if (loop_start + loop_length > info.length) {
        loop_length = info.length - loop_start;
    }
    info.loop_start = static_cast<uint16_t>(loop_start);
    info.loop_length = static_cast<uint16_t>(loop_length);
}
}  // namespace

bool samples_upload(uint16_t sample_count) {
    if (!mem_alloc(staging_paragraphs, &player.staging_buffer)) return false;
    player.upload_address = 0;
    for (uint16_t s = 0; s < sample_count; ++s)
        sample_load(player.samples[s], static_cast<uint16_t>(sample_headers_offset + s * sample_header_bytes));
    mem_free(player.staging_buffer);
    player.staging_buffer = 0;
    return true;
}
