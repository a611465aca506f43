// The module's header read: its layout, song fields and sample headers.
#include "module_header.h"

#include "launcher/player/player_state.h"
#include "module_file.h"

namespace {
constexpr uint16_t long_order_list = 952;
constexpr uint16_t short_order_list = 472;
constexpr uint16_t order_list_length = 128;

// What the file did not hold reads as 0: no signature, no song, empty samples.
void header_fill(uint16_t bytes) {
    uint16_t got = file_read_near(player.header_buffer, bytes);
    for (uint16_t i = got; i < bytes; ++i) player.header_buffer[i] = 0;
}

const ModuleSignature* signature_match() {
    const uint8_t* found = player.header_buffer + signature_offset;
    for (const ModuleSignature& s : player.signature_table) {
        bool same = true;
        for (int i = 0; i < 4; ++i) same = same && found[i] == static_cast<uint8_t>(s.text[i]);
        if (same) return &s;
    }
    return nullptr;
}

// A song longer than the order list stops at its end, so that no position
// outside the list is ever read. A length of 0 stays: every pattern start
// then restarts the song.
uint8_t song_length_limited(uint8_t stored) {
    return stored > order_list_length ? static_cast<uint8_t>(order_list_length) : stored;
}
}  // namespace

uint16_t header_word(uint16_t offset) {
    return static_cast<uint16_t>((player.header_buffer[offset] << 8) | player.header_buffer[offset + 1]);
}

uint16_t module_header_read() {
    header_fill(long_header_bytes);
    player.channel_count = 4;
    uint16_t samples = 31;
    uint16_t order_list = long_order_list;
    if (const ModuleSignature* s = signature_match()) {
        player.channel_count = s->channel_count;
        player.master_volume = s->master_volume;
        player.signature_found = 1;
    } else {
        // The oldest layout has no signature: its patterns begin at 600.
        file_seek_start();
        header_fill(short_header_bytes);
        player.signature_found = 0;
        samples = 15;
        order_list = short_order_list;
    }
    player.song_length = song_length_limited(player.header_buffer[order_list - 2]);
    player.restart_position = player.header_buffer[order_list - 1];
    for (uint16_t i = 0; i < order_list_length; ++i) player.order_table[i] = player.header_buffer[order_list + i];
    return samples;
}

uint16_t pattern_count() {
    uint16_t largest = 0;
    for (uint8_t entry : player.order_table)
        if (entry > largest) largest = entry;
    return static_cast<uint16_t>(largest + 1);  // 16 bits: an entry of 255 gives 256 patterns
}
