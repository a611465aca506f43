// Distance fields over a grid, for the art's outlines and pens.
#pragma once
#include <cstdint>
#include <vector>

// Euclidean distance, in cells, from every cell of a w x h grid to the nearest cell whose
// value equals `target`. Cells with no such cell anywhere get a large distance.
std::vector<float> distance_to(const std::vector<uint8_t>& grid, int w, int h, uint8_t target);

// Morphological helpers on a 0/1 grid with a round structuring element of the given radius.
std::vector<uint8_t> erode(const std::vector<uint8_t>& grid, int w, int h, float radius);
std::vector<uint8_t> dilate(const std::vector<uint8_t>& grid, int w, int h, float radius);
