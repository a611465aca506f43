// What a module load may write in the machine's memory.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/host/virtual_pc.h"

// The only memory a load may write: the pattern block and the 64 KB staging
// buffer. Taken before the load, checked after it.
class MemoryFence {
public:
    explicit MemoryFence(VirtualPc& pc);
    // Addresses written outside the two blocks (at most `limit` of them).
    std::vector<uint32_t> strays(VirtualPc& pc, size_t limit = 8) const;

private:
    std::vector<uint8_t> before_;
};
