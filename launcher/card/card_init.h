// The card's start-up: a card that answered put into its running state, with
// card_voices active voices and all 32 stopped and silent.
#pragma once
#include <stdint.h>

// The voices the card runs, of its 32; with 20 it mixes 617,400 / 20 = 30,870
// frames a second.
constexpr uint8_t card_voices = 20;

void card_start();
