// How many channel records a tick or phase walks through.
#pragma once
#include <stdint.h>

#include "player_state.h"

// The loader gives 4, 6 or 8; the records stop at max_channels whatever it says.
inline uint16_t used_channels() {
    return player.channel_count <= max_channels ? player.channel_count : max_channels;
}
