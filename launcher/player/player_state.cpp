// The player's one record.
#include "player_state.h"

// Constant-initialised, so the record is complete in the program image and
// needs no start-up code on either target.
constinit PlayerState player;
