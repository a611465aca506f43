// The keys a viewer of the machine keeps for itself (fullscreen, pause, screenshot, end).
#pragma once
#include <string>

#include "pc_keyboard.h"

// What a viewer of the machine does with a key of its own rather than pass
// it to the machine. The same for every face, so the keys mean one thing.
enum class ViewerAction {
    none,               // the key goes to the machine
    toggle_fullscreen,  // Alt+Enter, F11
    quit,               // Escape; Alt+F4 and Ctrl+C, the window's close
    toggle_pause,       // Space, Pause
    screenshot,         // Ctrl+F5
};

// The viewer's meaning of a press. While the programs wait for a key, every
// key goes to them but the window's close, and Pause, which the BIOS keeps
// no key for: it ends the run, as the key the closing message waits for does.
ViewerAction viewer_action(const KeyPress& press, bool programs_wait_for_key);

// The table of the viewer's keys (viewer_key_table.h) for a usage text: a
// line per key, then what the closing message's wait does with keys.
std::string viewer_keys_help();
