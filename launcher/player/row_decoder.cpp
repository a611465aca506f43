// The row tick: song positions, pattern starts and the decoding of one row
// of cells into the channels, each followed by its effect's row start.
#include "effect_handlers.h"
#include "period_lookup.h"
#include "platform/chips/gf1.h"
#include "platform/far_memory.h"
#include "playback.h"
#include "used_channels.h"

namespace {
constexpr uint16_t rows_per_pattern = 64;
constexpr uint8_t restart_limit = 120;  // restart positions from here on mean position 0
constexpr uint16_t cell_size = 4;

struct Cell {
    uint8_t sample;
    uint16_t period;
    uint8_t effect;
    uint8_t parameter;
};

uint16_t row_size() { return static_cast<uint16_t>(player.channel_count * cell_size); }

void start_next_pattern() {
    // The loader limits the length to the order table's 128 positions.
    if (static_cast<uint8_t>(player.order_position) >= player.song_length)
        player.order_position = player.restart_position < restart_limit ? player.restart_position : 0;
    uint8_t pattern = player.order_table[static_cast<uint8_t>(player.order_position)];
    // Breaks to rows 64 and 65 (D5E, D5F) lie past the pattern: it starts at its top.
    uint16_t first_row = player.break_row < rows_per_pattern ? player.break_row : 0;
    player.row = first_row;
    player.row_cursor = (static_cast<uint32_t>(pattern) * rows_per_pattern + first_row) * row_size();
    player.break_row = 0;
    ++player.order_position;
}

Cell read_cell(uint32_t offset) {
    uint16_t segment = player.pattern_segment;
    uint8_t b0 = far_peek8(segment, offset);
    uint8_t b1 = far_peek8(segment, offset + 1);
    uint8_t b2 = far_peek8(segment, offset + 2);
    Cell cell;
    cell.sample = static_cast<uint8_t>((b0 & 0xF0) | (b2 >> 4));
    cell.period = static_cast<uint16_t>(((b0 & 0x0F) << 8) | b1);
    cell.effect = b2 & 0x0F;
    cell.parameter = far_peek8(segment, offset + 3);
    return cell;
}

void latch_sample(ChannelState& channel, uint8_t number) {
    const SampleInfo& s = player.samples[number - 1];
    channel.previous_sample = channel.sample;
    channel.sample = number;
    channel.volume = s.volume > loudest_volume ? loudest_volume : s.volume;
    channel.voice_action = voice_action::change_sample;
    channel.sample_start = s.start;
    channel.finetune = s.finetune;
    channel.sample_end = s.length;
    channel.loop_start = s.loop_start;
    channel.loop_length = s.loop_length;
    channel.voice_mode = 0;
    if (s.loop_length > 2) {
        channel.voice_mode = gf1::voice_loop;
        // A 16-bit sum: a wrapped one lies below the length and so ends the sample there.
        uint16_t loop_end = static_cast<uint16_t>(s.loop_start + s.loop_length);
        if (loop_end <= channel.sample_end) channel.sample_end = loop_end;
    }
}

bool holds_note_delay(const Cell& cell) {
    // ED0 has no later tick to start on: its note starts at once like any other.
    return cell.effect == effect_extended && (cell.parameter >> 4) == extended_note_delay &&
           (cell.parameter & 0x0F) != 0;
}

void take_note(ChannelState& channel, const Cell& cell) {
    channel.note_period = finetune_row(channel)[note_index_of(cell.period)];
    if (cell.effect == effect_tone_portamento || cell.effect == effect_tone_portamento_slide) return;
    if (holds_note_delay(cell)) {
        channel.voice_action = voice_action::none;
        return;
    }
    channel.voice_action = voice_action::restart;
    channel.vibrato_position = 0;
    channel.period = channel.note_period;
    set_frequency_from(channel, channel.period);
}

// Effects 7 and up take back a pitch offset left by the previous row's
// vibrato or arpeggio; note cut and note delay keep the pitch they have.
bool refreshes_frequency(const Cell& cell) {
    if (cell.effect < 7) return false;
    if (cell.effect != effect_extended) return true;
    uint8_t x = cell.parameter >> 4;
    return x != extended_note_cut && x != extended_note_delay;
}

void decode_cell(ChannelState& channel, const Cell& cell) {
    channel.applied_volume = channel.volume;
    // Numbers above 31 name no sample: the cell is read as having none.
    if (cell.sample != 0 && cell.sample <= sample_count_max) latch_sample(channel, cell.sample);
    if (cell.period != 0) take_note(channel, cell);
    channel.arpeggio_step = 0;
    channel.effect = cell.effect;
    channel.effect_param = cell.parameter;
    if (refreshes_frequency(cell)) set_frequency_from(channel, channel.period);
    row_start_handlers[cell.effect](channel, cell.parameter);
    channel.tick_in_row = 0;
}
}  // namespace

void row_tick() {
    player.tick_counter = player.speed;
    if (player.row >= rows_per_pattern) start_next_pattern();
    // Without a pattern block (no module loaded) the song moves on silently.
    if (player.pattern_segment != 0) {
        uint16_t count = used_channels();
        for (uint16_t c = 0; c < count; ++c)
            decode_cell(player.channels[c], read_cell(player.row_cursor + c * cell_size));
    }
    ++player.row;
    player.row_cursor += row_size();
}
