// The emblem's edges paired with the star's segments for the morph.
#pragma once
#include <vector>

#include "data_source.h"

// Orders and orients the emblem's edges so that edge k sits where star segment k is: the
// morph moves vertex k of one shape to vertex k of the other, so close partners read as
// one shape turning into the other. Star segments collapsed to a point take whatever
// edges remain. Both lists must be the same length.
std::vector<SourceSegment> pair_with_star(const std::vector<SourceSegment>& star,
                                          const std::vector<SourceSegment>& emblem);

// The largest difference of one coordinate between paired vertices: the morph's length in frames.
int largest_coordinate_step(const std::vector<SourceSegment>& from, const std::vector<SourceSegment>& to);
