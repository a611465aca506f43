#pragma once
// Calls body(f) for f = 0 .. frames - 1: whole groups of eight first, then
// the rest one by one. At -O2 the compiler vectorises a loop only when it
// knows its count is a multiple of the vector width; a group's is.
template <class Body>
inline void for_frames_in_groups(int frames, Body body) {
    constexpr int group = 8;
    int f = 0;
    for (; f + group <= frames; f += group)
        for (int k = 0; k < group; ++k) body(f + k);
    for (; f < frames; ++f) body(f);
}
