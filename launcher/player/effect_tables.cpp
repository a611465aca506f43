// The four dispatch tables: by effect command, and by the high nibble of an
// effect-14 parameter. Commands without work point at no_effect.
#include "effect_handlers.h"

const EffectHandler row_start_handlers[16] = {
    arpeggio_row_start,         // 0
    no_effect,                  // 1 portamento up: ticks only
    no_effect,                  // 2 portamento down: ticks only
    tone_portamento_row_start,  // 3
    vibrato_row_start,          // 4
    no_effect,                  // 5 tone portamento and volume slide: ticks only
    no_effect,                  // 6 vibrato and volume slide: ticks only
    no_effect,                  // 7
    no_effect,                  // 8
    sample_offset_row_start,    // 9
    no_effect,                  // A volume slide: ticks only
    position_jump_row_start,    // B
    set_volume_row_start,       // C
    pattern_break_row_start,    // D
    extended_row_start,         // E
    speed_or_tempo_row_start,   // F
};

const EffectHandler per_tick_handlers[16] = {
    arpeggio_tick,               // 0
    portamento_up_tick,          // 1
    portamento_down_tick,        // 2
    tone_portamento_tick,        // 3
    vibrato_tick,                // 4
    tone_portamento_slide_tick,  // 5
    vibrato_slide_tick,          // 6
    no_effect,                   // 7
    no_effect,                   // 8
    no_effect,                   // 9
    volume_slide_tick,           // A
    no_effect,                   // B
    no_effect,                   // C
    no_effect,                   // D
    extended_tick,               // E
    no_effect,                   // F
};

const EffectHandler extended_row_start_handlers[16] = {
    no_effect,                       // E0
    fine_portamento_up_row_start,    // E1
    fine_portamento_down_row_start,  // E2
    no_effect,                       // E3
    no_effect,                       // E4
    no_effect,                       // E5
    no_effect,                       // E6
    no_effect,                       // E7
    no_effect,                       // E8
    no_effect,                       // E9 retrigger: ticks only
    fine_volume_up_row_start,        // EA
    fine_volume_down_row_start,      // EB
    no_effect,                       // EC note cut: ticks only
    no_effect,                       // ED note delay: held by the row decoder
    no_effect,                       // EE
    no_effect,                       // EF
};

const EffectHandler extended_per_tick_handlers[16] = {
    no_effect,        // E0
    no_effect,        // E1
    no_effect,        // E2
    no_effect,        // E3
    no_effect,        // E4
    no_effect,        // E5
    no_effect,        // E6
    no_effect,        // E7
    no_effect,        // E8
    retrigger_tick,   // E9
    no_effect,        // EA
    no_effect,        // EB
    note_cut_tick,    // EC
    note_delay_tick,  // ED
    no_effect,        // EE
    no_effect,        // EF
};
