#pragma once
// Puts a card that answered into its running state: 20 active voices, all 32
// stopped and silent.
void card_start();
