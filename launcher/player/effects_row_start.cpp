// What each effect does once, on the row tick, right after its cell is decoded.
#include "effect_handlers.h"
#include "period_lookup.h"
#include "tempo.h"

namespace {
constexpr uint8_t last_row = 63;
constexpr uint8_t highest_break = 0x63;
constexpr uint8_t highest_speed = 0x1F;

uint8_t note_above(uint8_t note, uint8_t semitones) {
    uint8_t n = static_cast<uint8_t>(note + semitones);
    return n > highest_note ? highest_note : n;
}
}  // namespace

void no_effect(ChannelState&, uint8_t) {}

// Also for parameter 00: the periods are ready whatever the ticks then play.
// Period 0 (no note yet, or cut) counts as the highest note.
void arpeggio_row_start(ChannelState& channel, uint8_t parameter) {
    const uint16_t* row = finetune_row(channel);
    uint8_t note = note_index_of(channel.period);
    channel.arpeggio_periods[0] = row[note];
    channel.arpeggio_periods[1] = row[note_above(note, parameter >> 4)];
    channel.arpeggio_periods[2] = row[note_above(note, parameter & 0x0F)];
}

void tone_portamento_row_start(ChannelState& channel, uint8_t parameter) {
    if (parameter != 0) channel.porta_speed = parameter;
    channel.effect_param = static_cast<uint8_t>(channel.porta_speed);
}

void vibrato_row_start(ChannelState& channel, uint8_t parameter) {
    if (parameter & 0x0F) channel.vibrato_depth = parameter & 0x0F;
    if (parameter & 0xF0) channel.vibrato_speed = parameter & 0xF0;
    channel.effect_param = channel.vibrato_speed | channel.vibrato_depth;
}

void sample_offset_row_start(ChannelState& channel, uint8_t parameter) {
    uint16_t offset = static_cast<uint16_t>(parameter << 8);
    // An empty sample has no position to move to: the offset is dropped.
    if (channel.sample_end == 0) offset = 0;
    else if (offset >= channel.sample_end) offset = static_cast<uint16_t>(channel.sample_end - 1);
    channel.sample_offset = offset;
}

void position_jump_row_start(ChannelState&, uint8_t parameter) {
    player.row = last_row;
    player.order_position = parameter;
}

void set_volume_row_start(ChannelState& channel, uint8_t parameter) {
    channel.volume = parameter > loudest_volume ? loudest_volume : parameter;
}

// The parameter reads as two decimal digits; D5E and D5F give rows 64 and 65.
void pattern_break_row_start(ChannelState&, uint8_t parameter) {
    uint8_t p = parameter > highest_break ? highest_break : parameter;
    player.row = last_row;
    player.break_row = static_cast<uint16_t>((p >> 4) * 10 + (p & 0x0F));
}

void extended_row_start(ChannelState& channel, uint8_t parameter) {
    extended_row_start_handlers[parameter >> 4](channel, parameter & 0x0F);
}

void speed_or_tempo_row_start(ChannelState&, uint8_t parameter) {
    if (parameter == 0) return;
    if (parameter <= highest_speed) {
        player.speed = parameter;
        player.tick_counter = parameter;  // the current row already lasts the new speed
        return;
    }
    player.tempo_increment = tempo_increment_for(static_cast<uint16_t>(2 * parameter / 5));
}

void fine_portamento_up_row_start(ChannelState& channel, uint8_t y) { lower_period(channel, y); }

void fine_portamento_down_row_start(ChannelState& channel, uint8_t y) { raise_period(channel, y); }

void fine_volume_up_row_start(ChannelState& channel, uint8_t y) {
    uint16_t volume = static_cast<uint16_t>(channel.volume + y);
    channel.volume = volume > loudest_volume ? loudest_volume : volume;
}

void fine_volume_down_row_start(ChannelState& channel, uint8_t y) {
    channel.volume = channel.volume > y ? static_cast<uint16_t>(channel.volume - y) : 0;
}
