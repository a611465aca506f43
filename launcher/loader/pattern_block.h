// The pattern block: all patterns of the file in one DOS memory block.
#pragma once

// Allocates the block for pattern_count() patterns and reads them into it;
// false, with pattern_segment left 0, when DOS has no block that large.
bool pattern_block_load();
