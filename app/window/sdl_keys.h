// SDL key presses as PC key presses.
#pragma once
#include <SDL.h>

#include "app/viewer/pc_keyboard.h"

// The PC key for an SDL key press, with the modifiers held and locked;
// make code 0 for keys a PC keyboard does not have.
KeyPress key_press(const SDL_Keysym& key);
