#pragma once
// One module load on a fresh virtual PC, with everything a load must leave
// checked. Shared by the fuzz target and the regression test of its finds.
#include <cstdint>
#include <string>
#include <vector>

// Returns an empty string when the load kept every rule, otherwise what it broke.
std::string load_and_check(const std::vector<uint8_t>& module);
