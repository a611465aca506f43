// The viewer's pause and table of keys, and a press's meaning with them.
#include "viewer_hold.h"

#include "overlay_picture.h"
#include "viewer_key_table.h"

ViewerHold::Step ViewerHold::on_key(const KeyPress& press, bool programs_wait_for_key, bool repeated) {
    if (press.make == 0) return Step::done;  // a key the PC lacks: a modifier alone, say
    if (keys_shown_) {
        if (!repeated) keys_shown_ = false;
        return Step::done;
    }
    if (shows_viewer_keys(press, programs_wait_for_key)) {
        if (!repeated) keys_shown_ = true;
        return Step::done;
    }
    ViewerAction action = viewer_action(press, programs_wait_for_key);
    if (action == ViewerAction::none) return Step::to_machine;
    if (repeated && action != ViewerAction::quit) return Step::done;
    switch (action) {
    case ViewerAction::toggle_pause: paused_ = !paused_; return Step::done;
    case ViewerAction::toggle_fullscreen: return Step::toggle_fullscreen;
    case ViewerAction::screenshot: return Step::screenshot;
    case ViewerAction::quit: return Step::quit;
    case ViewerAction::none: break;
    }
    return Step::to_machine;
}

int ViewerHold::overlay_parts() const {
    return (held() ? OverlayPicture::pause_mark : 0) | (keys_shown_ ? OverlayPicture::viewer_keys : 0);
}
