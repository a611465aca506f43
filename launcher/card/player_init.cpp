// The player's start: the card found, the frequency table built, the card running.
#include "player_init.h"

#include "card_detect.h"
#include "card_frequency.h"
#include "card_init.h"

void player_init() {
    bool found = card_detect();
    frequency_table_build();
    if (found) card_start();
}
