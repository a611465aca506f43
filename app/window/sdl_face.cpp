#include "sdl_face.h"

#include <algorithm>
#include <thread>

#include "platform/host/machine/virtual_pc.h"
#include "sdl_keys.h"

namespace {
constexpr int logical_width = 640;  // 4:3, whatever the frame's own size
constexpr int logical_height = 480;
constexpr int initial_scale = 3;    // 960x720 at first
constexpr double sound_ahead_seconds = 0.06;    // queued before the machine waits
constexpr int64_t wall_slack_ns = 2'000'000;    // ahead of the wall clock before sleeping
}  // namespace

SdlFace::~SdlFace() { close(); }

bool SdlFace::open(std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return false;
    }
    video_started_ = true;
    // With nothing to show on, SDL falls back to drawing nowhere: that is no display.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display to open a window on (is DISPLAY set?)";
        close();
        return false;
    }
    window_ = SDL_CreateWindow("pilmo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               logical_width * initial_scale / 2, logical_height * initial_scale / 2,
                               SDL_WINDOW_RESIZABLE);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        close();
        return false;
    }
    SDL_RenderSetLogicalSize(renderer_, logical_width, logical_height);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    sound_ = std::make_unique<SdlSound>();
    return true;
}

void SdlFace::close() {
    if (sound_) sound_->close();
    sound_.reset();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (video_started_) SDL_Quit();
    video_started_ = false;
}

void SdlFace::pump_events(VirtualPc& pc) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;  // the window closed, or Ctrl+C in the terminal
        if (e.type != SDL_KEYDOWN) continue;
        if ((e.key.keysym.mod & KMOD_CTRL) && e.key.keysym.sym == SDLK_c) {
            quit_ = true;
            continue;
        }
        PcKey key = pc_key(e.key.keysym);
        if (key.ascii || key.scan) pc.press_key(key.ascii, key.scan);
    }
}

void SdlFace::present(const VideoFrame& frame) {
    if (!renderer_ || frame.pixels.empty()) return;
    if (!texture_ || texture_width_ != frame.width || texture_height_ != frame.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     frame.width, frame.height);
        texture_width_ = frame.width;
        texture_height_ = frame.height;
        if (!texture_) return;
    }
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = 0xFF000000u | frame.rgb(static_cast<uint8_t>(i));
    rgb_.resize(frame.pixels.size());
    std::transform(frame.pixels.begin(), frame.pixels.end(), rgb_.begin(), [&](uint8_t p) { return colours[p]; });
    SDL_UpdateTexture(texture_, nullptr, rgb_.data(), frame.width * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);  // fills the 4:3 area
    SDL_RenderPresent(renderer_);
}

void SdlFace::on_frame(VirtualPc& pc) {
    present(pc.vga.frame());
    pump_events(pc);
}

void SdlFace::on_key_wait(VirtualPc& pc) { pump_events(pc); }

void SdlFace::hold_to_real_time(VirtualPc& pc) {
    if (has_sound()) {
        // The sound device plays at its own pace: run ahead of it by a little.
        while (!quit_ && sound_->queued_seconds() > sound_ahead_seconds) {
            SDL_Delay(1);
            pump_events(pc);
        }
        return;
    }
    auto wall_now = std::chrono::steady_clock::now();
    if (!clock_started_) {
        clock_started_ = true;
        wall_start_ = wall_now;
        virtual_start_ = pc.now();
    }
    int64_t wall = std::chrono::duration_cast<std::chrono::nanoseconds>(wall_now - wall_start_).count();
    int64_t ahead = (pc.now() - virtual_start_) - wall;
    if (ahead > wall_slack_ns) std::this_thread::sleep_for(std::chrono::nanoseconds(ahead));
}

bool SdlFace::on_pace(VirtualPc& pc) {
    pump_events(pc);
    if (quit_) return true;
    pc.card.flush();  // the sound up to now goes to the device
    hold_to_real_time(pc);
    return quit_;
}
