// Hooks the timer interrupt and plays the module from it, and gives the
// interrupt back.
#pragma once
void player_start();
void player_stop();
