// Which effects the player plays: those with a handler other than no_effect
// in its tables, for effect 14 in the extended tables by the parameter's high
// nibble. An effect the player comes to play is accepted without a change here.
#include "played_effects.h"

#include "launcher/player/effect_handlers.h"

namespace modc {

namespace {
// Indexed by the command, and for effect 14 by the parameter's high nibble.
const char* const command_names[16] = {
    "arpeggio (0xy)",                          // 0
    "portamento up (1xx)",                     // 1
    "portamento down (2xx)",                   // 2
    "tone portamento (3xx)",                   // 3
    "vibrato (4xy)",                           // 4
    "tone portamento and volume slide (5xy)",  // 5
    "vibrato and volume slide (6xy)",          // 6
    "tremolo (7xy)",                           // 7
    "effect 8xy",                              // 8
    "sample offset (9xx)",                     // 9
    "volume slide (Axy)",                      // A
    "position jump (Bxx)",                     // B
    "volume (Cxx)",                            // C
    "pattern break (Dxy)",                     // D
    "extended (Exy)",                          // E
    "speed or tempo (Fxx)",                    // F
};
const char* const extended_names[16] = {
    "filter (E0y)",                // E0
    "fine portamento up (E1y)",    // E1
    "fine portamento down (E2y)",  // E2
    "glissando (E3y)",             // E3
    "vibrato waveform (E4y)",      // E4
    "finetune (E5y)",              // E5
    "pattern loop (E6y)",          // E6
    "tremolo waveform (E7y)",      // E7
    "effect E8y",                  // E8
    "retrigger (E9y)",             // E9
    "fine volume up (EAy)",        // EA
    "fine volume down (EBy)",      // EB
    "note cut (ECy)",              // EC
    "note delay (EDy)",            // ED
    "pattern delay (EEy)",         // EE
    "effect EFy",                  // EF
};
}  // namespace

bool player_plays(int command, int parameter) {
    if (command == effect_extended) {
        const int x = parameter >> 4;
        return extended_row_start_handlers[x] != no_effect || extended_per_tick_handlers[x] != no_effect;
    }
    return row_start_handlers[command] != no_effect || per_tick_handlers[command] != no_effect;
}

std::string effect_name(int command, int parameter) {
    return command == effect_extended ? extended_names[parameter >> 4] : command_names[command];
}

}  // namespace modc
