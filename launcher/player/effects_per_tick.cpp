// The effect tick: what each effect does on the ticks of its row after the first.
#include "effect_handlers.h"
#include "period_lookup.h"
#include "playback.h"
#include "used_channels.h"

namespace {
constexpr uint8_t arpeggio_steps = 3;

uint16_t volume_after_slide(uint16_t volume, uint8_t parameter) {
    uint8_t up = parameter >> 4;
    uint8_t down = parameter & 0x0F;
    if (up != 0) return volume + up > loudest_volume ? loudest_volume : static_cast<uint16_t>(volume + up);
    return volume > down ? static_cast<uint16_t>(volume - down) : 0;
}

// Effect ticks count from 1, so a y of 0 never matches: E90, EC0 and ED0 do nothing here.
bool is_tick(const ChannelState& channel, uint8_t y) { return static_cast<uint8_t>(channel.tick_in_row) == y; }
}  // namespace

void arpeggio_tick(ChannelState& channel, uint8_t) {
    set_frequency_from(channel, channel.arpeggio_periods[channel.arpeggio_step]);
}

void portamento_up_tick(ChannelState& channel, uint8_t parameter) { lower_period(channel, parameter); }

void portamento_down_tick(ChannelState& channel, uint8_t parameter) { raise_period(channel, parameter); }

void tone_portamento_tick(ChannelState& channel, uint8_t parameter) { tone_portamento_step(channel, parameter); }

void vibrato_tick(ChannelState& channel, uint8_t parameter) {
    vibrato_step(channel, parameter >> 4, parameter & 0x0F);
}

void tone_portamento_slide_tick(ChannelState& channel, uint8_t parameter) {
    combined_volume_slide(channel, parameter);
    tone_portamento_step(channel, channel.porta_speed);
}

void vibrato_slide_tick(ChannelState& channel, uint8_t parameter) {
    combined_volume_slide(channel, parameter);
    vibrato_step(channel, channel.vibrato_speed >> 4, channel.vibrato_depth);
}

// With both nibbles set only the upward one counts.
void volume_slide_tick(ChannelState& channel, uint8_t parameter) {
    channel.volume = volume_after_slide(channel.volume, parameter);
}

void extended_tick(ChannelState& channel, uint8_t parameter) {
    extended_per_tick_handlers[parameter >> 4](channel, parameter & 0x0F);
}

void retrigger_tick(ChannelState& channel, uint8_t y) {
    if (!is_tick(channel, y)) return;
    channel.tick_in_row = 0;
    channel.voice_action = voice_action::restart;
}

// The voice stops moving through its sample; its volume stays.
void note_cut_tick(ChannelState& channel, uint8_t y) {
    if (!is_tick(channel, y)) return;
    channel.period = 0;
    channel.frequency = 0;
}

// Without a note in the cell this starts the channel's last note again.
void note_delay_tick(ChannelState& channel, uint8_t y) {
    if (!is_tick(channel, y)) return;
    channel.voice_action = voice_action::restart;
    channel.vibrato_position = 0;
    channel.period = channel.note_period;
    set_frequency_from(channel, channel.period);
}

void effect_tick() {
    uint16_t count = used_channels();
    for (uint16_t c = 0; c < count; ++c) {
        ChannelState& channel = player.channels[c];
        channel.applied_volume = channel.volume;
        ++channel.tick_in_row;
        if (++channel.arpeggio_step >= arpeggio_steps) channel.arpeggio_step = 0;
        if (channel.effect == 0 && channel.effect_param == 0) continue;
        per_tick_handlers[channel.effect & 0x0F](channel, channel.effect_param);
    }
}
