// Steps that several effects share: period slides within the channel's
// finetune row, the combined volume slide, tone portamento and vibrato.
#include "effect_handlers.h"
#include "period_lookup.h"

namespace {
constexpr int16_t loudest = loudest_volume;
constexpr uint8_t vibrato_half_cycle = 128;

uint16_t clamp_volume(int16_t volume) {
    if (volume < 0) return 0;
    return static_cast<uint16_t>(volume > loudest ? loudest : volume);
}
}  // namespace

void lower_period(ChannelState& channel, uint8_t amount) {
    uint16_t minimum = row_minimum(channel);
    // A period smaller than the amount would wrap; it ends at the minimum too.
    if (amount > channel.period || static_cast<uint16_t>(channel.period - amount) < minimum) {
        channel.period = minimum;
    } else {
        channel.period = static_cast<uint16_t>(channel.period - amount);
    }
    set_frequency_from(channel, channel.period);
}

void raise_period(ChannelState& channel, uint8_t amount) {
    uint16_t maximum = row_maximum(channel);
    uint16_t period = static_cast<uint16_t>(channel.period + amount);
    channel.period = period > maximum ? maximum : period;
    set_frequency_from(channel, channel.period);
}

void combined_volume_slide(ChannelState& channel, uint8_t parameter) {
    int16_t up = parameter >> 4;
    int16_t down = parameter & 0x0F;
    channel.volume = clamp_volume(static_cast<int16_t>(channel.volume + up - down));
}

void tone_portamento_step(ChannelState& channel, uint16_t speed) {
    uint16_t target = channel.note_period;
    uint16_t period = channel.period;
    if (period < target) {
        period = (target - period <= speed) ? target : static_cast<uint16_t>(period + speed);
    } else if (period > target) {
        period = (period - target <= speed) ? target : static_cast<uint16_t>(period - speed);
    }
    channel.period = period;
    set_frequency_from(channel, period);
}

void vibrato_step(ChannelState& channel, uint8_t speed, uint8_t depth) {
    uint8_t position = static_cast<uint8_t>(channel.vibrato_position + 4 * speed);
    channel.vibrato_position = position;
    uint16_t delta = static_cast<uint16_t>((player.vibrato_table[(position >> 2) & 31] * depth) >> 7);
    // The first half of the cycle lowers the period, that is raises the pitch;
    // below period 0 the 16-bit result wraps and so ends at the row maximum.
    uint16_t period = position < vibrato_half_cycle ? static_cast<uint16_t>(channel.period - delta)
                                                    : static_cast<uint16_t>(channel.period + delta);
    uint16_t minimum = row_minimum(channel);
    uint16_t maximum = row_maximum(channel);
    if (period < minimum) period = minimum;
    if (period > maximum) period = maximum;
    set_frequency_from(channel, period);
}
