// The module player's one record: the song as loaded, the card's tables and
// every playback field. The timer interrupt owns the playback fields once the
// player runs; the foreground only stores master_volume once after the start.
#pragma once
#include <stdint.h>

#include "platform/interrupts.h"
#include "player_tables.h"

constexpr int max_channels = 8;
constexpr int sample_count_max = 31;
constexpr uint16_t highest_period = 907;
constexpr uint16_t period_index_table_size = 857;  // periods 0..856
constexpr int note_count = 36;
// Channel volumes run from 0 to 63, the loudest; a sample's or an effect's
// volume above it plays as 63.
constexpr uint16_t loudest_volume = 63;

struct SampleInfo {
    uint32_t start;        // card address of the first byte
    uint16_t length;       // bytes; 0 for an empty sample
    uint16_t volume;       // default volume; 64 and more play as 63
    uint16_t finetune;     // 0..15
    uint16_t loop_start;   // bytes from start
    uint16_t loop_length;  // bytes; the sample loops only when this is more than 2
};

struct ChannelState {
    uint32_t sample_start;
    uint16_t frequency;       // the card's frequency control, or 0 after a note cut
    uint16_t volume;          // 0..63
    uint16_t applied_volume;  // the volume the voice was last set to
    uint16_t finetune;
    uint16_t loop_start;
    uint16_t loop_length;
    uint16_t sample_end;  // where the voice ends or loops back, from sample_start
    uint16_t period;
    uint8_t effect;
    uint8_t effect_param;
    uint8_t vibrato_position;
    uint8_t vibrato_depth;
    uint8_t vibrato_speed;  // kept as speed x 16
    uint16_t note_period;   // tone-portamento target and the delayed note's period
    uint16_t porta_speed;
    uint16_t tick_in_row;
    uint16_t sample;           // 1..31; 0 until the channel has been given one
    uint16_t previous_sample;  // sample before the last sample number read
    uint16_t arpeggio_periods[3];
    uint16_t arpeggio_step;
    uint16_t voice_action;  // 0 nothing, 1 sample without note, 2 restart
    uint16_t voice_mode;    // voice control that starts the voice: 0 once, 8 looping
    uint16_t sample_offset;
};

namespace voice_action {
constexpr uint16_t none = 0;
constexpr uint16_t change_sample = 1;
constexpr uint16_t restart = 2;
}  // namespace voice_action

struct ModuleSignature {
    char text[4];
    uint16_t channel_count;
    uint16_t master_volume;
};

struct PlayerState {
    ModuleSignature signature_table[5] = {
        {{'M', '.', 'K', '.'}, 4, 64}, {{'F', 'L', 'T', '4'}, 4, 64}, {{'6', 'C', 'H', 'N'}, 6, 48},
        {{'8', 'C', 'H', 'N'}, 8, 32}, {{'O', 'C', 'T', 'A'}, 8, 32},
    };
    uint8_t signature_found = 0;
    uint8_t header_buffer[1084] = {};
    uint8_t song_length = 0;       // 0 to 128: the loader limits it to the order list
    uint8_t restart_position = 0;  // honoured only below 120
    uint8_t order_table[128] = {};
    uint8_t vibrato_table[32] = {VIBRATO_TABLE};
    PeriodIndexTable period_index_table = build_period_index_table(finetune_row_0);
    uint8_t pan_table[3][16] = {
        {6, 9, 9, 6},
        {6, 6, 9, 9, 9, 6},
        {6, 6, 9, 9, 9, 9, 6, 6},
    };
    uint16_t finetune_period_table[16][note_count] = {FINETUNE_PERIOD_TABLE};
    uint16_t volume_table[64] = {VOLUME_TABLE};
    SampleInfo samples[sample_count_max] = {};
    uint16_t card_base_port = 0;
    uint16_t file_handle = 0;
    uint16_t channel_count = 4;
    uint16_t speed = 0;
    uint16_t tick_counter = 0;
    uint16_t row = 0;
    uint16_t order_position = 0;
    uint16_t master_volume = 64;
    uint16_t load_error = 0;
    uint16_t frequency_table[highest_period + 1] = {};
    uint32_t row_cursor = 0;
    uint16_t staging_buffer = 0;   // segment of the loader's 64 KB block
    uint16_t pattern_segment = 0;  // 0 until the pattern block is allocated
    uint16_t break_row = 0;
    FarAddress saved_timer_vector = 0;
    uint32_t upload_address = 0;  // 24 bits
    uint32_t tempo_increment = 0;
    uint32_t tempo_accumulator = 0;
    uint16_t ms_since_tick = 0;
    uint16_t clock_chain_countdown = 0;
    ChannelState channels[max_channels] = {};
};

extern PlayerState player;

// Sets the song position so that the first tick starts position 0.
void player_defaults();
