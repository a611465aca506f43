// The window face: the window's thread with its events and pictures, the machine's
// thread, and how a run ends whatever befalls the window.
#include "sdl_face.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "display_name.h"
#include "platform/host/virtual_pc.h"
#include "quiet_stderr.h"
#include "screenshot_file.h"
#include "sdl_keys.h"
#include "x_connection.h"

namespace {
constexpr double sound_ahead_seconds = 0.06;       // queued when the machine goes on
constexpr Nanoseconds wall_slack_ns = 2'000'000;   // ahead of the wall clock before sleeping
constexpr Nanoseconds hold_interval = 20'000'000;  // of virtual time, should frames stop coming
constexpr int window_wait_ms = 100;                // the window's thread looks round at least this often
}  // namespace

SdlFace::~SdlFace() { close(); }

bool SdlFace::open(const WindowOptions& options, std::string& error) {
    {
        QuietStderr quiet;  // the display libraries' own lines when there is none
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = no_display_line(SDL_getenv("DISPLAY"), SDL_getenv("WAYLAND_DISPLAY"));
            return false;
        }
    }
    video_started_ = true;
    // With nothing to show on, SDL falls back to drawing nowhere: that is no display.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = no_display_line(SDL_getenv("DISPLAY"), SDL_getenv("WAYLAND_DISPLAY"));
        close();
        return false;
    }
    if (!display_.open(options.width, options.height, options.fullscreen, error)) {
        close();
        return false;
    }
    watch_x_connection(display_.window());
    wake_event_ = SDL_RegisterEvents(1);
    if (!options.mute) sound_ = std::make_unique<SdlSound>(options.volume_percent);
    return true;
}

void SdlFace::close() {
    if (sound_) sound_->close();
    sound_.reset();
    // A window that is gone is left to the end of the process, and SDL with it.
    if (x_window_lost()) {
        display_.forget();
        return;
    }
    display_.close();
    if (video_started_) SDL_Quit();
    video_started_ = false;
}

// --- the window's thread ---

int SdlFace::run(const std::function<int()>& run_machine) {
    std::thread machine([&] {
        int status = run_machine();
        mailbox_.machine_ended(status);
        wake_window();
    });
    VideoFrame frame;
    std::chrono::steady_clock::time_point quit_asked{};
    int status = 0;
    while (!mailbox_.ended(status)) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, window_wait_ms)) {
            handle(e);
            while (SDL_PollEvent(&e)) handle(e);
        }
        if (x_window_lost()) mailbox_.ask_quit();  // as if it had been closed
        if (mailbox_.take_frame(frame) && !x_window_lost()) display_.show(frame);
        if (mailbox_.quit_asked() && !mailbox_.ended(status)) {
            auto now = std::chrono::steady_clock::now();
            if (quit_asked == std::chrono::steady_clock::time_point{}) quit_asked = now;
            if (now - quit_asked > longest_ending) end_at_once();
        }
    }
    machine.join();
    return status;
}

void SdlFace::handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) mailbox_.ask_quit();  // the window closed, or Ctrl+C in the terminal
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) &&
        !x_window_lost())
        display_.redraw();
    if (e.type == SDL_KEYDOWN) on_key(key_press(e.key.keysym), e.key.repeat != 0);
    look_at_x_event(e);
}

void SdlFace::on_key(const KeyPress& press, bool repeated) {
    bool was_held = viewer_.held(), keys_were_shown = viewer_.keys_shown();
    switch (viewer_.on_key(press, mailbox_.programs_wait_for_key(), repeated)) {
    case ViewerHold::Step::toggle_fullscreen: display_.toggle_fullscreen(); return;
    case ViewerHold::Step::quit: mailbox_.ask_quit(); return;
    case ViewerHold::Step::screenshot:
        // The machine's picture alone: what lies over it is the window's.
        std::printf("%s\n", save_screenshot_here(std::filesystem::current_path(), UserFolders::from_environment(),
                                                 display_.shown())
                                .c_str());
        std::fflush(stdout);
        return;
    case ViewerHold::Step::done:
        if (viewer_.held() != was_held || viewer_.keys_shown() != keys_were_shown) show_hold();
        return;
    case ViewerHold::Step::to_machine: break;
    }
    BiosKey key = bios_key(press);
    if (!key.none()) mailbox_.push_key(key);
}

void SdlFace::show_hold() {
    mailbox_.hold(viewer_.held());
    if (x_window_lost()) return;
    display_.set_overlay(viewer_.overlay_parts());
    SDL_SetWindowTitle(display_.window(), viewer_.held() ? SdlDisplay::held_title : SdlDisplay::title);
}

// The machine does not come back from whatever it waits on: the run ends
// here, as it would have, without it.
void SdlFace::end_at_once() {
    if (sound_) sound_->stop();
    if (!x_window_lost()) display_.close();
    std::fflush(stdout);
    std::_Exit(0);
}

void SdlFace::wake_window() {
    SDL_Event e{};
    e.type = wake_event_;
    SDL_PushEvent(&e);
}

// --- the machine's thread ---

void SdlFace::take_keys(VirtualPc& pc) {
    for (BiosKey key; mailbox_.next_key(key);) pc.bios.press_key(key.ascii, key.scan);
}

void SdlFace::on_frame(VirtualPc& pc) {
    if (mailbox_.post_frame(pc.machine.vga.frame())) wake_window();
    take_keys(pc);
    hold_to_real_time(pc);
}

void SdlFace::on_key_wait(VirtualPc& pc) {
    mailbox_.set_programs_wait_for_key(true);
    take_keys(pc);
}

bool SdlFace::on_pace(VirtualPc& pc) {
    mailbox_.set_programs_wait_for_key(pc.dos.reading_key());
    take_keys(pc);
    if (mailbox_.held()) hold_still();
    if (pc.machine.now() - last_hold_ >= hold_interval) hold_to_real_time(pc);
    return mailbox_.quit_asked();
}

// Held, the machine stands still where it is: virtual time, picture and
// sound held until the pause key comes again, or a key hides the keys.
void SdlFace::hold_still() {
    if (sound_) sound_->pause(true);
    mailbox_.wait_while_held();
    if (sound_) sound_->pause(false);
    clock_started_ = false;  // the wall clock starts again from here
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
