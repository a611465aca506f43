// Colour ramps for the art's gradients.
#pragma once
#include <vector>

#include "indexed_image.h"

// A run of colours through a few stops, sampled at t in 0..1 and quantised to `steps` levels,
// so neighbouring rows share entries and the picture's runs stay long.
DacColour ramp_colour(const std::vector<DacColour>& stops, double t, int steps);

// c moved towards `to` by the fraction f (0 stays, 1 arrives).
DacColour mix(DacColour c, DacColour to, double f);
