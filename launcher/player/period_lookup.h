// Lookups from a period into the player's tables, shared by the row decoder
// and the effects. Each keeps its index inside its table.
#pragma once
#include <stdint.h>

#include "player_state.h"

constexpr uint8_t highest_note = note_count - 1;

// Periods above 856 lie below the lowest finetune-0 note and count as it.
inline uint8_t note_index_of(uint16_t period) {
    return period < period_index_table_size ? player.period_index_table[period] : 0;
}

// The channel's row of finetune_period_table.
inline const uint16_t* finetune_row(const ChannelState& channel) {
    return player.finetune_period_table[channel.finetune & 0x0F];
}

inline uint16_t row_minimum(const ChannelState& channel) { return finetune_row(channel)[highest_note]; }
inline uint16_t row_maximum(const ChannelState& channel) { return finetune_row(channel)[0]; }

// The card's frequency control for a period; every period the player forms
// is at most 907, the clamp only guards the table.
inline uint16_t frequency_of(uint16_t period) {
    return player.frequency_table[period <= highest_period ? period : highest_period];
}

inline void set_frequency_from(ChannelState& channel, uint16_t period) { channel.frequency = frequency_of(period); }
