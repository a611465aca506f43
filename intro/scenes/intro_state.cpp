// The intro's shared state, at its load-time values.
#include "intro_state.h"

constinit IntroState intro;
