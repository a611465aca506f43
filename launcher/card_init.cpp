#include "card_init.h"

// Filled in with the card driver.
void player_init() {}
