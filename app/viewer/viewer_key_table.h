// The viewer's own keys and what each does, a row each: what a face shows
// over the picture on F1 and lists in its usage text, so both say the same.
#pragma once
#include "pc_keyboard.h"

struct ViewerKeyRow {
    const char* keys;
    const char* what;
};

inline constexpr ViewerKeyRow viewer_key_rows[] = {
    {"F1", "these keys; any key hides them"},
    {"Alt+Enter, F11", "fullscreen and back"},
    {"Space, Pause", "pause and go on"},
    {"Ctrl+F5", "save the picture as a PNG"},
    {"Escape", "end the run"},
};

inline constexpr const char* viewer_keys_at_key_wait =
    "While the launcher waits for a key at its closing message, every key goes to it.";

// Whether a press asks for the table: F1 alone, unless the programs wait
// for a key, which then takes F1 as it takes every key.
inline bool shows_viewer_keys(const KeyPress& p, bool programs_wait_for_key) {
    return !programs_wait_for_key && !p.grey && !p.ctrl && !p.alt && p.make == pc_make::f1;
}
