#include "scenes.h"

// Filled in with the scene itself.
void flying_shapes_scene() {}
