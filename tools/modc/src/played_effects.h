// Which effects the launcher's player plays, asked of its own dispatch
// tables, and the effects' names for the compiler's messages.
#pragma once

#include <string>

namespace modc {

// True when the player does something for the effect (command 0..15 and its
// parameter byte) at a row's start or on its ticks.
bool player_plays(int command, int parameter);

// The effect's name as trackers write it, "tremolo (7xy)", for messages.
std::string effect_name(int command, int parameter);

}  // namespace modc
