// The window's picture through SDL: OpenGL where a graphics card draws it, otherwise
// the window's own surface, rows that changed only.
#include "sdl_display.h"

#include <algorithm>
#include <cstring>

#include "frame_scaler.h"

namespace {
constexpr int logical_width = 640;  // 4:3, whatever the frame's own size
constexpr int logical_height = 480;

// The DAC counts too: a palette fade changes the picture while the pixels stay equal. The large
// pixel comparison comes last.
bool same_picture(const VideoFrame& a, const VideoFrame& b) {
    return a.width == b.width && a.height == b.height && a.dac == b.dac && a.pixels == b.pixels;
}

// Whether OpenGL here is drawn by a graphics card: a hidden window asks.
bool opengl_has_hardware() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return false;
    bool hardware = false;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned int);
        // Fetched at run time through SDL, which needs a current context; creating the context
        // above made it current.
        auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        constexpr unsigned int gl_renderer = 0x1F01;
        const char* name = get_string ? reinterpret_cast<const char*>(get_string(gl_renderer)) : nullptr;
        std::string renderer = name ? name : "";
        // No renderer name counts as no hardware, and so does a name containing one of the
        // software rasterizers below.
        hardware = !renderer.empty();
        for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"})
            if (renderer.find(software) != std::string::npos) hardware = false;
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return hardware;
}
}  // namespace

SdlDisplay::~SdlDisplay() { close(); }

bool SdlDisplay::open(int width, int height, bool fullscreen, std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A window surface of X's own, not one drawn through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    bool hardware = opengl_has_hardware();
    fullscreen_ = fullscreen;
    Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    if (hardware) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_) {
        SDL_RenderSetLogicalSize(renderer_, logical_width, logical_height);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    } else {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface || surface->format->BytesPerPixel != 4) {
            // Not a surface to draw 32-bit pixels into: SDL's own drawing it is.
            renderer_ = SDL_CreateRenderer(window_, -1, 0);
            if (!renderer_) {
                error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
                close();
                return false;
            }
            SDL_RenderSetLogicalSize(renderer_, logical_width, logical_height);
        }
    }
    redraw();
    return true;
}

void SdlDisplay::close() {
    if (overlay_texture_) SDL_DestroyTexture(overlay_texture_);
    overlay_texture_ = nullptr;
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlDisplay::forget() {
    overlay_texture_ = nullptr;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlDisplay::show(const VideoFrame& frame) {
    // An empty frame is ignored, so the last picture stays up.
    if (frame.pixels.empty() || same_picture(frame, shown_)) return;
    shown_ = frame;  // the same size mostly: the pixels' storage is reused
    draw(false);
}

void SdlDisplay::redraw() { draw(true); }

void SdlDisplay::set_overlay(int parts) {
    if (parts == overlay_parts_) return;
    overlay_parts_ = parts;
    if (parts) overlay_.draw(parts);
    if (renderer_ && parts) {
        if (!overlay_texture_) {
            overlay_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                                 OverlayPicture::width, OverlayPicture::height);
            if (overlay_texture_) SDL_SetTextureBlendMode(overlay_texture_, SDL_BLENDMODE_BLEND);
        }
        if (overlay_texture_)
            SDL_UpdateTexture(overlay_texture_, nullptr, overlay_.pixels().data(), OverlayPicture::width * 4);
    }
    redraw();  // the picture whole again, with or without it
}

void SdlDisplay::toggle_fullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    redraw();
}

void SdlDisplay::draw(bool whole) {
    if (!window_) return;
    if (renderer_) {
        draw_with_renderer();
    } else {
        draw_on_surface(whole);
    }
}

void SdlDisplay::draw_with_renderer() {
    SDL_RenderClear(renderer_);
    if (!shown_.pixels.empty()) {
        if (!texture_ || texture_width_ != shown_.width || texture_height_ != shown_.height) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         shown_.width, shown_.height);
            texture_width_ = shown_.width;
            texture_height_ = shown_.height;
        }
        if (texture_) {
            uint32_t colours[256];
            for (int i = 0; i < 256; ++i) colours[i] = 0xFF000000u | shown_.rgb(static_cast<uint8_t>(i));
            rgb_.resize(shown_.pixels.size());
            std::transform(shown_.pixels.begin(), shown_.pixels.end(), rgb_.begin(),
                           [&](uint8_t p) { return colours[p]; });
            SDL_UpdateTexture(texture_, nullptr, rgb_.data(), shown_.width * 4);
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);  // fills the 4:3 area
        }
    }
    if (overlay_parts_ && overlay_texture_) SDL_RenderCopy(renderer_, overlay_texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlDisplay::draw_on_surface(bool whole) {
    // A resized window has a new surface, which SDL hands out here.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->format->BytesPerPixel != 4) return;
    if (whole || surface_whole_ || overlay_parts_) {
        surface_whole_ = false;
        drawn_on_surface_.pixels.clear();
        whole = true;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        const uint8_t* c = &shown_.dac[i * 3u];
        colours[i] = SDL_MapRGB(surface->format, VideoFrame::to_8bit(c[0]), VideoFrame::to_8bit(c[1]),
                                VideoFrame::to_8bit(c[2]));
    }
    PixelTarget target{static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
    RowSpan rows;
    if (shown_.pixels.empty()) {
        for (int y = 0; y < surface->h; ++y)
            std::memset(target.pixels + static_cast<size_t>(y) * target.pitch_pixels, 0, surface->w * 4u);
        rows = {0, surface->h};
    } else {
        rows = scale_frame(shown_, colours, whole ? nullptr : &drawn_on_surface_, target);
        drawn_on_surface_ = shown_;
    }
    if (overlay_parts_) {
        const SDL_PixelFormat& f = *surface->format;
        lay_over({overlay_.pixels().data(), OverlayPicture::width, OverlayPicture::height},
                 {f.Rshift, f.Gshift, f.Bshift}, target);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (rows.empty()) return;
    SDL_Rect rect{0, rows.first, surface->w, rows.end - rows.first};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}
