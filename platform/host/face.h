#pragma once
// What a run of the virtual PC is shown on and driven from: a window with
// sound, a headless recorder, a web page, or a test.
#include "platform/host/machine/clock.h"

class VirtualPc;

// The virtual PC calls it at fixed points of the machine's time.
class Face {
public:
    virtual ~Face() = default;
    // Once per displayed frame, at the start of its vertical retrace.
    virtual void on_frame(VirtualPc& pc) { (void)pc; }
    // While a program waits for a key: feed the keyboard, or let time pass.
    virtual void on_key_wait(VirtualPc& pc) { (void)pc; }
    // Now and then, so a real-time face can hold the machine to the wall clock
    // and a window can pump its events; returning true stops the run.
    virtual bool on_pace(VirtualPc& pc) {
        (void)pc;
        return false;
    }
};
