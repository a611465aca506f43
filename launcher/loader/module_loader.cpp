#include "module_loader.h"

#include "launcher/player/player_state.h"

// Filled in with the loader.
void module_load(const char*) { player.load_error = 1; }
void module_free() {}
