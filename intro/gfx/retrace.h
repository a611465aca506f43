// Waits on the display's own timing, read from input status 1 (3DAh).
#pragma once

// Returns at the start of the next vertical retrace. A call made during a
// retrace waits for the following one, so every call is one whole frame.
// When an interrupt served meanwhile hid the retrace's start from it, it
// returns later in the same vertical blanking instead.
void wait_retrace();

// Returns at the start of the next blanking interval: at most about one
// scan line, or the rest of the vertical blanking when called inside it.
void wait_blanking_start();
