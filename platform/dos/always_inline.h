#pragma once
// For the wrappers of one or two instructions: -Os would otherwise call
// some of them out of line, which costs more than it saves.
#define DOS_ALWAYS_INLINE inline __attribute__((always_inline))
