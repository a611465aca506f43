// Finds the card, builds the frequency table and puts the card into its
// running state with 20 silent voices.
#pragma once
void player_init();
