// The player's pitches as the compiler needs them (note names, sample
// rates), taken from the launcher's own tables: the finetune-0 periods of its
// 36 notes (C-1 .. B-3) and the card's frequency control for a period.
#pragma once

#include "launcher/player/player_state.h"

namespace modc {

using ::note_count;

// The period of a note (index 0..35) at finetune 0.
int note_period(int note_index);

// The sample rate at which a note (index 0..35) plays at finetune 0, on the
// card with the launcher's active voices.
double note_rate(int note_index);

}  // namespace modc
