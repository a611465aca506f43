// The card's start-up sequence into its running state.
#include "card_init.h"

#include "card_registers.h"

namespace {
constexpr uint8_t all_voices = 32;
constexpr uint8_t full_ramp_rate = 0x3F;

// Reading these acknowledges anything the card had pending; the values do not matter.
void card_clear_pending() {
    card_read8(gf1::dma_control);
    card_read8(gf1::sampling_control);
    card_read8(gf1::irq_source);
}
}  // namespace

void card_start() {
    card_write8(gf1::reset, gf1::reset_hold);
    card_wait();
    card_write8(gf1::reset, gf1::reset_run);
    card_wait();
    card_write8(gf1::dma_control, 0x00);
    card_write8(gf1::timer_control, 0x00);
    card_write8(gf1::sampling_control, 0x00);
    card_write8(gf1::active_voices, gf1::active_voices_value(card_voices));
    port_in8(card_port(gf1::irq_status));
    card_clear_pending();
    // All 32, not only the 20 active ones: nothing of an earlier program may keep sounding.
    for (int v = all_voices - 1; v >= 0; --v) {
        card_select_voice(static_cast<uint8_t>(v));
        card_write8(gf1::voice_control, gf1::voice_halt);
        card_write8(gf1::ramp_control, gf1::ramp_halt);
    }
    card_clear_pending();
    card_write8(gf1::reset, gf1::reset_run_dac_irq);
    for (uint8_t v = 0; v < card_voices; ++v) {
        card_select_voice(v);
        card_write8(gf1::ramp_rate, full_ramp_rate);
        card_write16(gf1::current_volume, player.volume_table[0]);
    }
}
