// The machine's picture in the SDL window.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "app/viewer/overlay_picture.h"
#include "platform/host/devices/video_frame.h"

// The machine's picture in a window, at 4:3 with black bars around it, in
// the window or fullscreen on the desktop. A frame is drawn only when it
// differs from the one shown. Through OpenGL where a graphics card draws
// it; where OpenGL would be drawn by the processor, straight into the
// window's own surface, scaled here, only the rows that changed.
class SdlDisplay {
public:
    // The window's title, and its title while the machine is held.
    static constexpr char title[] = "pilmo";
    static constexpr char held_title[] = "pilmo (paused)";

    SdlDisplay() = default;
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // Opens the window (video must be initialised); false with a reason.
    bool open(int width, int height, bool fullscreen, std::string& error);
    void close();
    // Forgets a window that is no more, without closing it: SDL would wait
    // for it to be unmapped, which it never is.
    void forget();

    // Shows the frame if it differs from the one shown.
    void show(const VideoFrame& frame);
    // Draws the shown frame again: after the window was resized or uncovered.
    void redraw();
    // Shows OverlayPicture's `parts` over the picture from now on (0:
    // nothing). Never a part of shown(); while there is one, every frame
    // is drawn whole, with it on top.
    void set_overlay(int parts);
    void toggle_fullscreen();
    // The frame on the screen now.
    const VideoFrame& shown() const { return shown_; }
    SDL_Window* window() const { return window_; }

private:
    void draw(bool whole);
    void draw_with_renderer();
    void draw_on_surface(bool whole);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* overlay_texture_ = nullptr;
    OverlayPicture overlay_;
    int overlay_parts_ = 0;
    int texture_width_ = 0;
    int texture_height_ = 0;
    std::vector<uint32_t> rgb_;
    VideoFrame shown_;
    VideoFrame drawn_on_surface_;  // what the surface holds, to draw only the difference
    bool surface_whole_ = true;
    bool fullscreen_ = false;
};
