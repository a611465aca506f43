#pragma once
// Loads the module: song fields, pattern block, samples into card memory.
// The outcome is left in player.load_error (0 loaded, 1 no file, 3 no memory).
void module_load(const char* file_name);
// Releases the pattern block, once the player has stopped.
void module_free();
