#include "scenes.h"

// Filled in with the scene itself.
void wireframe_scene() {}
