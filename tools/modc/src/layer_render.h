// One layer of a sample rendered: a tone or noise, through its filters and
// under its envelope, added into the sample.
#pragma once

#include <vector>

#include "song.h"

namespace modc {

// Adds the layer, rendered at `fs` samples a second for the recipe `r`, into `out`.
void render_layer(const Layer& layer, const SampleRecipe& r, double fs, std::vector<double>& out);

}  // namespace modc
