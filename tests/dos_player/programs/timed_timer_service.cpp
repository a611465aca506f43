// The launcher's timer service unchanged, with player_stop under another
// name: the timed launcher's player_stop (handler_timing.cpp) calls it and
// then prints what it measured.
#define player_stop player_stop_untimed
#include "launcher/player/timer_service.cpp"
