// The wireframe star the emblem is paired with.
#pragma once
#include <vector>

#include "data_source.h"

// The wireframe star the emblem is paired with, as the intro holds it (51 segments,
// the last 19 collapsed onto the right tip).
const std::vector<SourceSegment>& star_segments();
