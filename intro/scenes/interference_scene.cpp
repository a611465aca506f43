#include "scenes.h"

// Filled in with the scene itself.
void interference_scene() {}
