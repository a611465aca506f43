#include "scenes.h"

// Filled in with the scene itself.
void plasma_scene() {}
