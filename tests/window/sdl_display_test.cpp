// The window's picture drawn into a window surface of SDL's dummy video
// driver, which keeps it in memory: the frame scaled, and what lies over it
// laid on once, whatever frames come while it is there, and gone with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/viewer/overlay_picture.h"
#include "app/window/frame_scaler.h"
#include "app/window/sdl_display.h"

namespace {

VideoFrame frame_with(uint8_t first_rows, uint8_t last_rows) {
    VideoFrame f;
    f.width = 320;
    f.height = 200;
    f.pixels.resize(320 * 200);
    for (size_t i = 0; i < f.pixels.size(); ++i)
        f.pixels[i] = static_cast<uint8_t>((i / 320 < 150 ? first_rows : last_rows) + i % 7);
    for (int i = 0; i < 256 * 3; ++i) f.dac[i] = static_cast<uint8_t>(i * 5 % 64);
    return f;
}

class SurfaceDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        std::string error;
        ASSERT_TRUE(display.open(400, 300, false, error)) << error;
        surface = SDL_GetWindowSurface(display.window());
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(surface->format->BytesPerPixel, 4);
    }
    void TearDown() override {
        display.close();
        SDL_Quit();
    }

    // The surface as it should be: the frame scaled, and OverlayPicture's
    // `parts` laid over it.
    std::vector<uint32_t> wanted(const VideoFrame& f, int parts) {
        uint32_t colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] = SDL_MapRGB(surface->format, VideoFrame::to_8bit(f.dac[i * 3]),
                                    VideoFrame::to_8bit(f.dac[i * 3 + 1]), VideoFrame::to_8bit(f.dac[i * 3 + 2]));
        std::vector<uint32_t> pixels(static_cast<size_t>(surface->w) * surface->h);
        PixelTarget target{pixels.data(), surface->w, surface->h, surface->w};
        scale_frame(f, colours, nullptr, target);
        if (parts) {
            OverlayPicture overlay;
            const SDL_PixelFormat& format = *surface->format;
            lay_over({overlay.draw(parts).data(), OverlayPicture::width, OverlayPicture::height},
                     {format.Rshift, format.Gshift, format.Bshift}, target);
        }
        return pixels;
    }

    std::vector<uint32_t> drawn() {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < surface->h; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                    static_cast<size_t>(y) * surface->pitch);
            pixels.insert(pixels.end(), row, row + surface->w);
        }
        return pixels;
    }

    SdlDisplay display;
    SDL_Surface* surface = nullptr;
};

TEST_F(SurfaceDisplay, LaysWhatLiesOverThePictureOnOnceAndTakesItAwayWithIt) {
    const VideoFrame a = frame_with(10, 20), b = frame_with(10, 30), c = frame_with(40, 30);
    const int mark = OverlayPicture::pause_mark, keys = OverlayPicture::pause_mark | OverlayPicture::viewer_keys;
    display.show(a);
    EXPECT_EQ(drawn(), wanted(a, 0)) << "the frame alone";
    display.set_overlay(mark);
    EXPECT_EQ(drawn(), wanted(a, mark)) << "the mark over it";
    display.show(b);  // its top rows as a's: drawn again, not laid over twice
    EXPECT_EQ(drawn(), wanted(b, mark)) << "a frame that came with the mark there";
    display.redraw();
    EXPECT_EQ(drawn(), wanted(b, mark)) << "drawn again";
    display.set_overlay(keys);
    EXPECT_EQ(drawn(), wanted(b, keys)) << "the keys as well";
    display.set_overlay(0);
    EXPECT_EQ(drawn(), wanted(b, 0)) << "gone";
    display.show(c);
    EXPECT_EQ(drawn(), wanted(c, 0)) << "the next frame, its changed rows alone drawn";
    EXPECT_EQ(display.shown().pixels, c.pixels) << "the frame shown is the machine's alone";
}

}  // namespace
