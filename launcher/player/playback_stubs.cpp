#include "playback.h"

// Filled in with the playback engine; until then no tick changes anything.
void row_tick() {}
void effect_tick() {}
void fade_phase() {}
void voice_phase() {}
