#include "sdl_face.h"

#include <cstdio>
#include <thread>

#include "app/viewer/viewer_keys.h"
#include "platform/host/virtual_pc.h"
#include "quiet_stderr.h"
#include "screenshot_file.h"
#include "sdl_keys.h"

namespace {
constexpr double sound_ahead_seconds = 0.06;       // queued when the machine goes on
constexpr Nanoseconds wall_slack_ns = 2'000'000;   // ahead of the wall clock before sleeping
constexpr Nanoseconds pump_interval = 10'000'000;  // of virtual time, while a program waits for a key
constexpr Nanoseconds hold_interval = 20'000'000;  // of virtual time, should frames stop coming
constexpr int paused_wait_ms = 100;
}  // namespace

SdlFace::~SdlFace() { close(); }

bool SdlFace::open(const WindowOptions& options, std::string& error) {
    {
        QuietStderr quiet;  // the display libraries' own lines when there is none
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("no display to open a window on (") + SDL_GetError() + ")";
            return false;
        }
    }
    video_started_ = true;
    // With nothing to show on, SDL falls back to drawing nowhere: that is no display.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display to open a window on (is DISPLAY set?)";
        close();
        return false;
    }
    if (!display_.open(options.width, options.height, options.fullscreen, error)) {
        close();
        return false;
    }
    if (!options.mute) sound_ = std::make_unique<SdlSound>(options.volume_percent);
    return true;
}

void SdlFace::close() {
    if (sound_) sound_->close();
    sound_.reset();
    display_.close();
    if (video_started_) SDL_Quit();
    video_started_ = false;
}

void SdlFace::on_key(VirtualPc& pc, const KeyPress& press) {
    switch (viewer_action(press, pc.dos.reading_key())) {
    case ViewerAction::toggle_fullscreen: display_.toggle_fullscreen(); return;
    case ViewerAction::quit: quit_ = true; return;
    case ViewerAction::toggle_pause: pause_asked_ = !pause_asked_; return;
    case ViewerAction::screenshot:
        std::printf("%s\n", save_screenshot(std::filesystem::current_path(), display_.shown()).c_str());
        std::fflush(stdout);
        return;
    case ViewerAction::none: break;
    }
    BiosKey key = bios_key(press);
    if (!key.none()) pc.bios.press_key(key.ascii, key.scan);
}

void SdlFace::on_window_event(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_EXPOSED) display_.redraw();
}

void SdlFace::pump_events(VirtualPc& pc) {
    last_pump_ = pc.machine.now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;  // the window closed, or Ctrl+C in the terminal
        if (e.type == SDL_WINDOWEVENT) on_window_event(e.window);
        if (e.type == SDL_KEYDOWN) on_key(pc, key_press(e.key.keysym));
    }
    if (pause_asked_ && !quit_) hold_paused(pc);
}

// Paused, the machine stands still where it is: virtual time, picture and
// sound held until the pause key comes again.
void SdlFace::hold_paused(VirtualPc& pc) {
    if (sound_) sound_->pause(true);
    while (pause_asked_ && !quit_) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, paused_wait_ms)) continue;
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_WINDOWEVENT) on_window_event(e.window);
        if (e.type == SDL_KEYDOWN) on_key(pc, key_press(e.key.keysym));
    }
    if (sound_) sound_->pause(false);
    clock_started_ = false;  // the wall clock starts again from here
}

void SdlFace::on_frame(VirtualPc& pc) {
    display_.show(pc.machine.vga.frame());
    pump_events(pc);
    hold_to_real_time(pc);
}

void SdlFace::on_key_wait(VirtualPc& pc) {
    if (last_pump_ < 0 || pc.machine.now() - last_pump_ >= pump_interval) pump_events(pc);
}

void SdlFace::hold_to_real_time(VirtualPc& pc) {
    last_hold_ = pc.machine.now();
    pc.machine.card.flush();  // the sound up to now goes to the device
    if (has_sound()) {
        // The sound device plays at its own pace: run ahead of it by a little.
        double ahead = sound_->queued_seconds() - sound_ahead_seconds;
        if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
        return;
    }
    auto wall_now = std::chrono::steady_clock::now();
    if (!clock_started_) {
        clock_started_ = true;
        wall_start_ = wall_now;
        virtual_start_ = pc.machine.now();
    }
    Nanoseconds wall = std::chrono::duration_cast<std::chrono::nanoseconds>(wall_now - wall_start_).count();
    Nanoseconds ahead = (pc.machine.now() - virtual_start_) - wall;
    if (ahead > wall_slack_ns) std::this_thread::sleep_for(std::chrono::nanoseconds(ahead));
}

bool SdlFace::on_pace(VirtualPc& pc) {
    if (!quit_ && pc.machine.now() - last_hold_ >= hold_interval) {
        pump_events(pc);
        hold_to_real_time(pc);
    }
    return quit_;
}
