// The timer service: the interrupt hooked and the timer's rate set, and both given back.
#include "timer_service.h"

#include "launcher/card/card_detect.h"
#include "launcher/card/card_init.h"
#include "launcher/card/card_registers.h"
#include "platform/chips/pic.h"
#include "platform/chips/pit.h"
#include "platform/interrupts.h"
#include "platform/ports.h"
#include "player_state.h"
#include "tempo.h"
#include "timer_interrupt.h"

namespace {
constexpr uint16_t player_divisor = 0x04A9;  // 1193182 / 1193: about 1000 interrupts a second
constexpr uint16_t standard_divisor = 0;     // 65536: the BIOS's 18.2 a second
constexpr uint16_t start_ticks_per_second = 50;
// Neither 4 nor 5: no voice phase runs before the first tick.
constexpr uint16_t ms_since_tick_at_start = 20;

// The port is 8 bits wide, so the divisor goes low byte first: 0x04A9 as A9, then 04.
void pit_divisor_set(uint16_t divisor) {
    port_out8(pit::control_port, pit::channel_0_square_wave);
    port_out8(pit::channel_0_port, static_cast<uint8_t>(divisor));
    port_out8(pit::channel_0_port, static_cast<uint8_t>(divisor >> 8));
}
}  // namespace

void player_start() {
    interrupts_disable();
    player.clock_chain_countdown = interrupts_per_chained_tick;
    for (uint16_t c = 0; c < player.channel_count && c < max_channels; ++c) {
        player.channels[c].frequency = 0;
        player.channels[c].volume = 0;
    }
    // Read before the vector is replaced: every 55th interrupt is passed on to this address.
    player.saved_timer_vector = vector_get(pic::timer_vector);
    vector_set(pic::timer_vector, entry_address(timer_isr));
    pit_divisor_set(player_divisor);
    // At 50 the increment is 214748364: 20 additions reach 4294967280, so the first carry, and
    // tick, comes on the 21st interrupt.
    player.tempo_increment = tempo_increment_for(start_ticks_per_second);
    player.tempo_accumulator = 0;
    player.ms_since_tick = ms_since_tick_at_start;
    if (card_found()) port_out8(card_port(gf1::mix_control), gf1::mix_output_on);
    interrupts_enable();
}

void player_stop() {
    interrupts_disable();
    if (card_found()) port_out8(card_port(gf1::mix_control), gf1::mix_output_off);
    pit_divisor_set(standard_divisor);
    vector_set(pic::timer_vector, player.saved_timer_vector);
    interrupts_enable();
    if (!card_found()) return;
    // All the voices the card runs, whatever the module used.
    for (int v = card_voices - 1; v >= 0; --v) {
        // With timer_isr unhooked, no phase can select another voice between these writes.
        card_select_voice(static_cast<uint8_t>(v));
        card_write8(gf1::voice_control, gf1::voice_halt);
        card_write8(gf1::ramp_control, gf1::ramp_halt);
    }
}
