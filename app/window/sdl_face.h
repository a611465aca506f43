#pragma once
#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/machine/face.h"
#include "sdl_sound.h"

// The machine in a window: the display at 4:3, redrawn at every vertical
// retrace; the card on the sound device; the keyboard into the machine's
// key queue. The machine's clock is held to the sound queued (or, with no
// sound device, to the wall clock), so it runs in real time.
class SdlFace : public Face {
public:
    SdlFace() = default;
    ~SdlFace() override;
    SdlFace(const SdlFace&) = delete;
    SdlFace& operator=(const SdlFace&) = delete;

    // Opens the window and the sound; false with a reason if there is no display.
    bool open(std::string& error);
    bool has_sound() const { return sound_ && sound_->ok(); }
    AudioSink* sound() { return sound_.get(); }
    // Closes sound and window; safe to call twice.
    void close();

    void on_frame(VirtualPc& pc) override;
    void on_key_wait(VirtualPc& pc) override;
    bool on_pace(VirtualPc& pc) override;

    bool quit_requested() const { return quit_; }

private:
    void pump_events(VirtualPc& pc);
    void present(const struct VideoFrame& frame);
    void hold_to_real_time(VirtualPc& pc);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_width_ = 0;
    int texture_height_ = 0;
    std::vector<uint32_t> rgb_;
    std::unique_ptr<SdlSound> sound_;
    bool video_started_ = false;
    bool quit_ = false;
    bool clock_started_ = false;
    std::chrono::steady_clock::time_point wall_start_{};
    int64_t virtual_start_ = 0;
};
