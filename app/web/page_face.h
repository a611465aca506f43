// The machine on the web page in real time.
#pragma once
#include "page_picture.h"
#include "platform/host/face.h"

// The machine on the page in real time: every frame whose picture changed
// on the canvas, the page's keys into the keyboard queue, and the clock
// held to the sound the page has queued (to the wall clock while the page
// plays no sound), as the window holds it. The page's own keys stay the
// page's: the face sees only their effect, a pause or the end of the run.
class PageFace : public Face {
public:
    void on_frame(VirtualPc& pc) override;
    void on_key_wait(VirtualPc& pc) override;
    bool on_pace(VirtualPc& pc) override;

private:
    void take_keys(VirtualPc& pc);
    void tell_key_wait(bool waiting);
    // Waits while the page is paused, then while the machine is ahead of
    // the sound (or the wall clock); true when the page asks for the end.
    bool hold(VirtualPc& pc);
    void wait(int ms);

    PagePicture picture_;
    VideoFrame shown_;
    bool shown_any_ = false;
    bool key_wait_told_ = false;
    double last_wait_ms_ = 0;
    bool wall_clock_started_ = false;
    double wall_start_ms_ = 0;
    int64_t virtual_start_ns_ = 0;
};
