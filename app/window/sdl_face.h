// The machine in an SDL window, on threads of their own.
#pragma once
#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/viewer/viewer_hold.h"
#include "platform/host/face.h"
#include "sdl_display.h"
#include "sdl_sound.h"
#include "window_mailbox.h"
#include "window_options.h"

// The machine in a window. The window lives on the thread that opens it,
// which shows the newest frame and handles the window's events; the machine
// runs on a thread of its own and meets the window only in a mailbox, so the
// window's own keys (fullscreen, pause, screenshot, quit) and its close work
// whatever the machine is waiting on. Other keys go into the BIOS's buffer;
// the card goes to the sound device. The machine's clock is held to the
// sound queued (or, with no sound device, to the wall clock), so it runs in
// real time and sleeps in between.
class SdlFace : public Face {
public:
    // How long a run asked to end may take to end before the process ends
    // without it, its sound stopped.
    static constexpr auto longest_ending = std::chrono::milliseconds(500);

    SdlFace() = default;
    ~SdlFace() override;
    SdlFace(const SdlFace&) = delete;
    SdlFace& operator=(const SdlFace&) = delete;

    // Opens the window and, unless muted, the sound; false with a reason if
    // there is no display.
    bool open(const WindowOptions& options, std::string& error);
    bool has_sound() const { return sound_ && sound_->ok(); }
    AudioSink* sound() { return sound_.get(); }
    // Why there is no sound device, as far as SDL said; empty if it said nothing.
    std::string sound_error() const { return sound_ ? sound_->error() : std::string(); }
    // Runs `run_machine`, which runs a virtual PC shown on this face, on a
    // thread of its own, and the window here until the run has ended;
    // returns the run's status. Closing the window, Escape and a window
    // lost to the X server end the run with status 0; one that does not
    // end within longest_ending ends the process, with status 0.
    int run(const std::function<int()>& run_machine);
    // Closes sound and window; safe to call twice.
    void close();

    // The machine's thread.
    void on_frame(VirtualPc& pc) override;
    void on_key_wait(VirtualPc& pc) override;
    bool on_pace(VirtualPc& pc) override;

private:
    // The window's thread.
    void handle(const SDL_Event& e);
    void on_key(const KeyPress& press, bool repeated);
    // Shows the hold over the picture and in the title, and holds the machine to it.
    void show_hold();
    [[noreturn]] void end_at_once();
    void wake_window();
    // The machine's thread.
    void take_keys(VirtualPc& pc);
    void hold_still();
    void hold_to_real_time(VirtualPc& pc);

    SdlDisplay display_;
    std::unique_ptr<SdlSound> sound_;
    WindowMailbox mailbox_;
    ViewerHold viewer_;  // the window's thread's
    uint32_t wake_event_ = 0;
    bool video_started_ = false;
    Nanoseconds last_hold_ = 0;
    bool clock_started_ = false;
    std::chrono::steady_clock::time_point wall_start_{};
    Nanoseconds virtual_start_ = 0;
};
