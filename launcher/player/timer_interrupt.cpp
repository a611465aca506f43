// The timer interrupt's body: the tick, the voice phases and the chain to the BIOS.
#include "timer_interrupt.h"

#include "launcher/card/card_detect.h"
#include "platform/chips/pic.h"
#include "platform/ports.h"
#include "playback.h"
#include "player_state.h"

namespace {
constexpr uint16_t fade_delay = 4;  // interrupts after the tick
constexpr uint16_t voice_delay = 5;

// Set while a body works with interrupts enabled; an interrupt that finds
// it set returns at once, so that no tick or phase runs inside another.
volatile uint8_t timer_busy = 0;

// Without a loaded module there is no pattern block to read, and without a
// card no voice to play on: the player then runs its clock but plays nothing.
bool song_playable() { return player.pattern_segment != 0 && player.load_error == 0 && card_found(); }
}  // namespace

void player_tick() {
    player.ms_since_tick = 0;
    if (--player.tick_counter == 0) {
        row_tick();
    } else {
        effect_tick();
    }
}

FarAddress timer_interrupt_body() {
    // Counted before interrupts are enabled, so that a nested interrupt's
    // count is never lost; the previous handler still gets every 55th.
    FarAddress pass_on = 0;
    if (--player.clock_chain_countdown == 0) {
        player.clock_chain_countdown = interrupts_per_chained_tick;
        pass_on = player.saved_timer_vector;
    } else {
        // An interrupt passed on is acknowledged by the handler it goes to: a
        // second non-specific end of interrupt would end whichever other
        // interrupt the timer had interrupted.
        port_out8(pic::command_port, pic::non_specific_eoi);
    }
    if (timer_busy) return pass_on;
    timer_busy = 1;
    interrupts_enable();

    ++player.ms_since_tick;
    uint32_t before = player.tempo_accumulator;
    player.tempo_accumulator += player.tempo_increment;
    bool carried = player.tempo_accumulator < before;
    if (song_playable()) {
        if (carried) {
            player_tick();
        } else if (player.ms_since_tick == fade_delay) {
            fade_phase();
        } else if (player.ms_since_tick == voice_delay) {
            voice_phase();
        }
    }
    timer_busy = 0;
    return pass_on;
}

INTERRUPT_ENTRY(timer_isr, timer_interrupt_body)
