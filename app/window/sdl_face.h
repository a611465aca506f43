#pragma once
#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/host/face.h"
#include "sdl_display.h"
#include "sdl_sound.h"
#include "window_options.h"

struct KeyPress;

// The machine in a window: the display shown at each vertical retrace when
// it changed, the card on the sound device, the keyboard into the BIOS's
// buffer, but for the viewer's own keys (fullscreen, pause, screenshot,
// quit). The machine's clock is held to the sound queued (or, with no sound
// device, to the wall clock), frame by frame, so it runs in real time and
// the process sleeps in between.
class SdlFace : public Face {
public:
    SdlFace() = default;
    ~SdlFace() override;
    SdlFace(const SdlFace&) = delete;
    SdlFace& operator=(const SdlFace&) = delete;

    // Opens the window and, unless muted, the sound; false with a reason if
    // there is no display.
    bool open(const WindowOptions& options, std::string& error);
    bool has_sound() const { return sound_ && sound_->ok(); }
    AudioSink* sound() { return sound_.get(); }
    // Closes sound and window; safe to call twice.
    void close();

    void on_frame(VirtualPc& pc) override;
    void on_key_wait(VirtualPc& pc) override;
    bool on_pace(VirtualPc& pc) override;

private:
    void pump_events(VirtualPc& pc);
    void on_key(VirtualPc& pc, const KeyPress& press);
    void on_window_event(const SDL_WindowEvent& e);
    void hold_paused(VirtualPc& pc);
    void hold_to_real_time(VirtualPc& pc);

    SdlDisplay display_;
    std::unique_ptr<SdlSound> sound_;
    bool video_started_ = false;
    bool quit_ = false;
    bool pause_asked_ = false;
    Nanoseconds last_pump_ = -1;
    Nanoseconds last_hold_ = 0;
    bool clock_started_ = false;
    std::chrono::steady_clock::time_point wall_start_{};
    Nanoseconds virtual_start_ = 0;
};
