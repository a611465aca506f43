// The six scenes, in the order the intro runs them. Each finds the screen
// and palette the one before left and ends on its own condition.
#pragma once
void title_scene();
void wireframe_scene();
void flying_shapes_scene();
void interference_scene();
void plasma_scene();
[[noreturn]] void end_scene();  // ends the program
