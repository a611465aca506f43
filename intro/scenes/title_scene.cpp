#include "scenes.h"

// Filled in with the scene itself.
void title_scene() {}
