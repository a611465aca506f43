// Turns a sample recipe into signed 8-bit sample data. The result depends on
// the recipe alone: noise comes from fixed seeds and the arithmetic is the
// deterministic kind of det_math.h, so every machine builds the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "song.h"

namespace modc {

std::vector<int8_t> synthesize(const SampleRecipe& recipe);

}  // namespace modc
