// What a face draws over the machine's picture, never into it.
#pragma once
#include <cstdint>
#include <vector>

// What a face (the window, the page) shows over the machine's picture, never
// a part of it (a screenshot takes the picture alone): the pause mark, the
// viewer's keys and the page's line that says how to play again. Drawn as
// RGBA on the 640x400 grid of the display's scan lines, which the face
// stretches to 4:3 with the picture; transparent where nothing is shown.
class OverlayPicture {
public:
    static constexpr int width = 640;
    static constexpr int height = 400;
    // The parts to draw, as bits.
    static constexpr int pause_mark = 1;
    static constexpr int viewer_keys = 2;
    static constexpr int play_again = 4;
    static constexpr int for_touch = 8;  // the play-again line names a tap

    // The pixels of `parts`, row by row; red, green, blue, alpha in memory order.
    const std::vector<uint32_t>& draw(int parts);
    // Those last drawn.
    const std::vector<uint32_t>& pixels() const { return rgba_; }

private:
    void box(int left, int top, int right, int bottom, uint32_t colour);
    void lettering(const char* line, int left, int top);
    void teletype(const char* line, int left, int top);
    void draw_pause_mark();
    void draw_viewer_keys();
    void draw_play_again(bool for_touch);

    std::vector<uint32_t> rgba_;
};
