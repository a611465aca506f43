// The timed launcher's timer interrupt: the unchanged body, timed from the
// PIT at its entry and exit; and its player_stop, which prints the figures
// before the launcher's closing message:
//   HANDLER CALLS cccccccc NESTED nnnnnnnn BUSY bbbbbbbb
//   LONGEST ROW rrrr EFFECT eeee FADE ffff VOICE vvvv IDLE iiii
// all hexadecimal; times in PIT clocks (1 193 182 a second), BUSY their sum.
// A nested call is a timer interrupt that came while the body still worked.
#include "launcher/player/player_state.h"
#include "launcher/player/timer_interrupt.h"
#include "launcher/player/timer_service.h"
#include "platform/interrupts.h"
#include "tests/support/dos_programs/pit_position.h"
#include "tests/support/dos_programs/probe_text.h"

FarAddress timer_interrupt_body_untimed();
void player_stop_untimed();

namespace {
constexpr uint16_t fade_delay = 4;  // as the timer service has them
constexpr uint16_t voice_delay = 5;

enum Kind { row, effect, fade, voice, idle, kind_count };

struct Figures {
    uint32_t calls;
    uint32_t nested;
    uint32_t busy;
    uint16_t longest[kind_count];
};
Figures figures;
uint16_t depth;

// What the body did, from the player's clock before and after it.
Kind kind_of(uint16_t ms_before) {
    uint16_t ms_after = player.ms_since_tick;
    if (ms_after == 0) return player.tick_counter == player.speed ? row : effect;
    if (ms_before + 1 == fade_delay && ms_after == fade_delay) return fade;
    if (ms_before + 1 == voice_delay && ms_after != voice_delay) return voice;
    return idle;
}

// Entered and left with interrupts disabled; the body enables them.
FarAddress timed_timer_body() {
    uint16_t start = pit_clocks_into_period();
    ++figures.calls;
    if (depth != 0) {
        ++figures.nested;
        return timer_interrupt_body_untimed();  // returns at once: the outer call is busy
    }
    ++depth;
    uint32_t nested_before = figures.nested;
    uint16_t ms_before = player.ms_since_tick;
    FarAddress pass_on = timer_interrupt_body_untimed();
    interrupts_disable();
    uint16_t end = pit_clocks_into_period();
    --depth;

    // Every nested call began a new period.
    int32_t clocks = static_cast<int32_t>(end) - start +
                     static_cast<int32_t>(figures.nested - nested_before) * pit_period_clocks;
    if (clocks < 0) clocks += pit_period_clocks;  // a period ended with its interrupt still pending
    figures.busy += static_cast<uint32_t>(clocks);
    uint16_t saturated = clocks > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(clocks);
    uint16_t& longest = figures.longest[kind_of(ms_before)];
    if (saturated > longest) longest = saturated;
    return pass_on;
}
}  // namespace

INTERRUPT_ENTRY(timer_isr, timed_timer_body)

void player_stop() {
    player_stop_untimed();
    const LineField totals[] = {
        {"HANDLER CALLS ", figures.calls}, {" NESTED ", figures.nested}, {" BUSY ", figures.busy}};
    line_fields(totals, 3, 8);
    line_print();
    const LineField longest[kind_count] = {{"LONGEST ROW ", figures.longest[row]},
                                           {" EFFECT ", figures.longest[effect]},
                                           {" FADE ", figures.longest[fade]},
                                           {" VOICE ", figures.longest[voice]},
                                           {" IDLE ", figures.longest[idle]}};
    line_fields(longest, kind_count, 4);
    line_print();
}
