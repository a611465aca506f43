// The voices' pan positions for the song's channel count.
#include "pan_positions.h"

#include "card_registers.h"

void pan_positions_set() {
    // Any count other than 4 or 6 takes row 2.
    const uint8_t* row = player.pan_table[player.channel_count == 4 ? 0 : player.channel_count == 6 ? 1 : 2];
    for (uint16_t c = 0; c < player.channel_count; ++c) {
        card_select_voice(static_cast<uint8_t>(c));
        card_write8(gf1::pan_position, row[c]);
    }
}
