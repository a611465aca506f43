// The player's fields set to their start values before a song plays.
#include "player_state.h"

// Row 64 makes the first tick start a pattern: position 0, at break_row.
void player_defaults() {
    player.row = 64;
    player.order_position = 0;
    player.speed = 6;
    player.tick_counter = 1;
}
