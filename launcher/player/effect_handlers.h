// The effect processor's handlers and their dispatch tables. A handler gets
// the channel and the parameter byte; an extended handler gets the low
// nibble of an effect-14 parameter.
#pragma once
#include <stdint.h>

#include "player_state.h"

using EffectHandler = void (*)(ChannelState& channel, uint8_t parameter);

constexpr uint8_t effect_tone_portamento = 0x3;
constexpr uint8_t effect_tone_portamento_slide = 0x5;
constexpr uint8_t effect_extended = 0xE;
constexpr uint8_t extended_note_cut = 0xC;
constexpr uint8_t extended_note_delay = 0xD;

// Indexed by the effect command, and for effect 14 by the parameter's high nibble.
extern const EffectHandler row_start_handlers[16];
extern const EffectHandler per_tick_handlers[16];
extern const EffectHandler extended_row_start_handlers[16];
extern const EffectHandler extended_per_tick_handlers[16];

void no_effect(ChannelState& channel, uint8_t parameter);

// Row start (effects_row_start.cpp).
void arpeggio_row_start(ChannelState& channel, uint8_t parameter);
void tone_portamento_row_start(ChannelState& channel, uint8_t parameter);
void vibrato_row_start(ChannelState& channel, uint8_t parameter);
void sample_offset_row_start(ChannelState& channel, uint8_t parameter);
void position_jump_row_start(ChannelState& channel, uint8_t parameter);
void set_volume_row_start(ChannelState& channel, uint8_t parameter);
void pattern_break_row_start(ChannelState& channel, uint8_t parameter);
void extended_row_start(ChannelState& channel, uint8_t parameter);
void speed_or_tempo_row_start(ChannelState& channel, uint8_t parameter);
void fine_portamento_up_row_start(ChannelState& channel, uint8_t y);
void fine_portamento_down_row_start(ChannelState& channel, uint8_t y);
void fine_volume_up_row_start(ChannelState& channel, uint8_t y);
void fine_volume_down_row_start(ChannelState& channel, uint8_t y);

// Per tick (effects_per_tick.cpp).
void arpeggio_tick(ChannelState& channel, uint8_t parameter);
void portamento_up_tick(ChannelState& channel, uint8_t parameter);
void portamento_down_tick(ChannelState& channel, uint8_t parameter);
void tone_portamento_tick(ChannelState& channel, uint8_t parameter);
void vibrato_tick(ChannelState& channel, uint8_t parameter);
void tone_portamento_slide_tick(ChannelState& channel, uint8_t parameter);
void vibrato_slide_tick(ChannelState& channel, uint8_t parameter);
void volume_slide_tick(ChannelState& channel, uint8_t parameter);
void extended_tick(ChannelState& channel, uint8_t parameter);
void retrigger_tick(ChannelState& channel, uint8_t y);
void note_cut_tick(ChannelState& channel, uint8_t y);
void note_delay_tick(ChannelState& channel, uint8_t y);

// Steps several handlers share (effect_steps.cpp).
void lower_period(ChannelState& channel, uint8_t amount);  // no lower than the row minimum
void raise_period(ChannelState& channel, uint8_t amount);  // no higher than the row maximum
void combined_volume_slide(ChannelState& channel, uint8_t parameter);
void tone_portamento_step(ChannelState& channel, uint16_t speed);
void vibrato_step(ChannelState& channel, uint8_t speed, uint8_t depth);
