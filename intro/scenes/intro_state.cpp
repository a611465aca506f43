/*
 * Constant-initialised from the member defaults, so start-up order cannot matter.
 */
#include "intro_state.h"

constinit IntroState intro;
