// The viewer's meaning of a key press.
#include "viewer_keys.h"

#include "viewer_key_table.h"

std::string viewer_keys_help() {
    std::string text;
    for (const ViewerKeyRow& row : viewer_key_rows) {
        std::string keys = row.keys;
        text += "  " + keys + std::string(keys.size() < 19 ? 19 - keys.size() : 1, ' ') + row.what + "\n";
    }
    return text + viewer_keys_at_key_wait + "\n";
}

ViewerAction viewer_action(const KeyPress& p, bool programs_wait_for_key) {
    if (p.alt && !p.grey && p.make == pc_make::f4) return ViewerAction::quit;
    if (p.ctrl && !p.grey && p.make == pc_make::c) return ViewerAction::quit;
    if (programs_wait_for_key) {
        // Pause puts nothing in the BIOS's buffer, so no program would see
        // it; the one wait there is, the closing message's, ends the run.
        return p.make == pc_make::pause ? ViewerAction::quit : ViewerAction::none;
    }
    if (p.grey) return p.alt && p.make == pc_make::enter ? ViewerAction::toggle_fullscreen : ViewerAction::none;
    switch (p.make) {
    case pc_make::enter: return p.alt ? ViewerAction::toggle_fullscreen : ViewerAction::none;
    case pc_make::f11: return ViewerAction::toggle_fullscreen;
    case pc_make::escape: return ViewerAction::quit;
    case pc_make::space:
    case pc_make::pause: return ViewerAction::toggle_pause;
    case pc_make::f5: return p.ctrl && !p.alt ? ViewerAction::screenshot : ViewerAction::none;
    default: return ViewerAction::none;
    }
}
