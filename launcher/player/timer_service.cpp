#include "timer_service.h"

// Filled in with the timer service: until then the music stays silent.
void player_start() {}
void player_stop() {}
