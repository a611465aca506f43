// What a viewer holds the machine for and shows over its picture: the pause
// and F1's table of the viewer's keys.
#pragma once
#include "pc_keyboard.h"
#include "viewer_keys.h"

// A face's pause and table of keys, and what it is to do with each press.
// The table holds the machine as the pause does; any key hides it and does
// nothing else, and a pause from before it stays. A held key's repeats
// carry out none of the viewer's own keys again (Space held does not pause
// and go on by turns); they go to the machine as a PC's would.
class ViewerHold {
public:
    enum class Step {
        to_machine,  // the key goes to the machine
        done,        // taken here: the pause or the table changed, or nothing at all
        toggle_fullscreen,
        quit,
        screenshot,
    };

    Step on_key(const KeyPress& press, bool programs_wait_for_key, bool repeated);
    // A click on the picture: it hides the table, as any key does.
    void hide_keys() { keys_shown_ = false; }

    bool paused() const { return paused_; }
    bool keys_shown() const { return keys_shown_; }
    // Whether the machine's time is held.
    bool held() const { return paused_ || keys_shown_; }
    // OverlayPicture's parts to show: the pause mark while held, the table.
    int overlay_parts() const;

private:
    bool paused_ = false;
    bool keys_shown_ = false;
};
