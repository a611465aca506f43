#pragma once
// Finds the card, builds the frequency table and puts the card into its
// running state with 20 silent voices.
void player_init();
