// One module load on a fresh virtual PC, with everything a load must leave
// checked. Shared by the fuzz target and the regression test of its finds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Every paragraph DOS has: the launcher's memory as it runs.
inline constexpr uint32_t all_dos_memory = 0xFFFFFFFF;

// How a load ended: its outcome code, and whether it kept a pattern block
// (a load short of memory for the staging buffer keeps it).
struct LoadOutcome {
    uint16_t load_error = 0;
    bool pattern_block = false;
};

// Returns an empty string when the load kept every rule, otherwise what it
// broke. With `free_paragraphs` below what the machine has, DOS offers the
// loader only that much, so that its allocations can fail.
std::string load_and_check(const std::vector<uint8_t>& module, uint32_t free_paragraphs = all_dos_memory,
                           LoadOutcome* outcome = nullptr);
