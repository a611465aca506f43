// Voice output: the two phases after a tick that turn the channels into GF1
// voice registers. The fade ramps voices about to change down to the floor;
// one interrupt later the voice phase moves, restarts and levels them.
#include "launcher/card/card_registers.h"
#include "playback.h"
#include "used_channels.h"

namespace {
constexpr uint8_t ramp_up = 0x00;
constexpr uint16_t full_master_volume = 64;

// At full master volume (as the launcher plays) a volume is its own index.
uint16_t card_level(uint16_t volume) {
    if (player.master_volume == full_master_volume && volume <= loudest_volume) return player.volume_table[volume];
    uint32_t index = (static_cast<uint32_t>(volume) * player.master_volume + 32) / full_master_volume;
    return player.volume_table[index <= loudest_volume ? index : loudest_volume];
}

uint16_t floor_level() { return player.volume_table[0]; }

void write_address(const CardPorts& card, uint8_t high_register, uint8_t low_register, uint32_t address) {
    card.write16(high_register, gf1::address_high(address));
    card.write16(low_register, gf1::address_low(address));
}

void write_position(const CardPorts& card, const ChannelState& channel) {
    write_address(card, gf1::position_high, gf1::position_low, channel.sample_start + channel.sample_offset);
    card.wait();
}

// Inlined where the phases use them, as -O2 would not: in the timer
// interrupt a call and its saved registers cost as much as the writes.
[[gnu::always_inline]] inline void write_end_and_loop(const CardPorts& card, const ChannelState& channel) {
    write_address(card, gf1::end_high, gf1::end_low, channel.sample_start + channel.sample_end);
    write_address(card, gf1::loop_start_high, gf1::loop_start_low, channel.sample_start + channel.loop_start);
}

// The card moves the current volume towards the bound on the ramp's side and stops there.
[[gnu::always_inline]] inline void ramp_to(const CardPorts& card, uint16_t from, uint16_t to) {
    card.write8(gf1::ramp_control, gf1::ramp_halt);
    if (from >= to) {
        card.write16(gf1::ramp_start, to);
        card.write16(gf1::ramp_end, from);
        card.write8(gf1::ramp_control, gf1::ramp_down);
    } else {
        card.write16(gf1::ramp_start, from);
        card.write16(gf1::ramp_end, to);
        card.write8(gf1::ramp_control, ramp_up);
    }
}

// A channel never given a sample has nothing to play: a restart there
// (a note, E9y or EDy) leaves the voice silent.
bool restarts(const ChannelState& channel) {
    return channel.voice_action == voice_action::restart && channel.sample != 0;
}

bool changes_sample(const ChannelState& channel) {
    return channel.voice_action == voice_action::change_sample && channel.sample != channel.previous_sample;
}

bool needs_fade(const ChannelState& channel) {
    if (channel.voice_action == voice_action::none) return channel.sample_offset != 0;
    return restarts(channel) || changes_sample(channel);
}

void restart_voice(const CardPorts& card, const ChannelState& channel) {
    card.write8(gf1::voice_control, gf1::voice_halt);
    card.wait();
    write_position(card, channel);
    // With the sample unchanged the voice still holds its end and loop from the last time.
    if (channel.sample != channel.previous_sample) {
        write_end_and_loop(card, channel);
        card.write8(gf1::voice_control, gf1::voice_halt);
    }
}

// How far the voice has got into its old sample, from the low 16 bits of
// its position, limited to the new sample.
uint16_t distance_into_old_sample(const CardPorts& card, const ChannelState& channel) {
    uint16_t high = card.read16(gf1::position_high_read);
    uint16_t low = card.read16(gf1::position_low_read);
    uint16_t position = static_cast<uint16_t>((high << 7) + ((low >> 9) & 0x7F));
    uint16_t old_start = static_cast<uint16_t>(player.samples[channel.previous_sample - 1].start);
    uint16_t distance = static_cast<uint16_t>(position - old_start);
    // An empty new sample has no last byte: its voice rests at its start.
    if (channel.sample_end == 0) return 0;
    return distance >= channel.sample_end ? static_cast<uint16_t>(channel.sample_end - 1) : distance;
}

// A change to the sample the channel already has is no change: even a 9xx
// offset of that row is not applied.
void move_to_new_sample(const CardPorts& card, ChannelState& channel) {
    if (!changes_sample(channel)) return;
    // On a channel that has played nothing there is no sound to carry over:
    // the voice stays as it is until a note starts it.
    if (channel.previous_sample == 0 || channel.previous_sample > sample_count_max) return;
    uint16_t distance = distance_into_old_sample(card, channel);
    if (channel.sample_offset == 0) channel.sample_offset = distance;  // a 9xx of this row wins
    write_position(card, channel);
    write_end_and_loop(card, channel);
    card.write8(gf1::voice_control, static_cast<uint8_t>(channel.voice_mode));
    card.wait();
}

void reposition(const CardPorts& card, ChannelState& channel) {
    if (channel.voice_action == voice_action::restart) {
        if (restarts(channel)) restart_voice(card, channel);
    } else if (channel.voice_action == voice_action::change_sample) {
        move_to_new_sample(card, channel);
    } else if (channel.sample_offset != 0) {
        write_position(card, channel);
    }
}

void set_level(const CardPorts& card, const ChannelState& channel) {
    uint16_t target = card_level(channel.volume);
    uint16_t current = card_level(channel.applied_volume);
    if ((target >> 8) == (current >> 8)) {
        card.write8(gf1::ramp_control, gf1::ramp_halt);
        card.write16(gf1::current_volume, target);
    } else {
        ramp_to(card, current, target);
    }
}
}  // namespace

void fade_phase() {
    const CardPorts card = card_ports();
    uint16_t count = used_channels();
    for (uint16_t c = 0; c < count; ++c) {
        ChannelState& channel = player.channels[c];
        card.select_voice(static_cast<uint8_t>(c));
        if (!needs_fade(channel)) continue;
        uint16_t level = card_level(channel.applied_volume);
        channel.applied_volume = 0;
        ramp_to(card, level, floor_level());
    }
}

void voice_phase() {
    const CardPorts card = card_ports();
    uint16_t count = used_channels();
    for (uint16_t c = 0; c < count; ++c) {
        ChannelState& channel = player.channels[c];
        card.select_voice(static_cast<uint8_t>(c));
        reposition(card, channel);
        set_level(card, channel);
        card.write16(gf1::frequency_control, channel.frequency);
    }
    // The voices are placed and levelled before any of them starts.
    for (uint16_t c = 0; c < count; ++c) {
        ChannelState& channel = player.channels[c];
        card.select_voice(static_cast<uint8_t>(c));
        if (restarts(channel)) {
            card.write8(gf1::voice_control, static_cast<uint8_t>(channel.voice_mode));
            card.wait();
        }
        channel.voice_action = voice_action::none;
        channel.sample_offset = 0;
    }
    // 2 to the power of the channel count: 16, 64 or 256. Any count past 5
    // keeps both phases from running again before the next tick sets it back
    // to 0; counting up by one an interrupt from there, it would take over a
    // minute to come round to 4.
    player.ms_since_tick = static_cast<uint16_t>(1u << count);
}
