// Loads the module: song fields, pattern block, samples into card memory.
// The outcome is left in player.load_error (0 loaded, 1 no file, 3 no memory).
#pragma once
#include <stdint.h>

namespace load_error {
constexpr uint16_t loaded = 0;
constexpr uint16_t no_file = 1;
constexpr uint16_t no_memory = 3;

// What each outcome means, for the host programs that name it.
constexpr const char* meaning(uint16_t outcome) {
    return outcome == loaded      ? "loaded"
           : outcome == no_file   ? "the file did not open"
           : outcome == no_memory ? "not enough DOS memory for its patterns or the loader's buffer"
                                  : "an outcome the loader does not give";
}
}  // namespace load_error

void module_load(const char* file_name);
// The load itself, on the open file.
void module_parse();
// Releases the pattern block, once the player has stopped.
void module_free();
