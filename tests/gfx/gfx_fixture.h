// A virtual PC with one 64 KB block of ordinary memory as the target frame,
// fresh intro state, and ways to read the frame back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "intro/gfx/frame.h"
#include "intro/gfx/line.h"
#include "intro/scenes/intro_state.h"
#include "platform/dos_services.h"
#include "platform/host/virtual_pc.h"

using Pixel = std::pair<int, int>;  // (x, y)

class GfxTest : public ::testing::Test {
protected:
    static constexpr uint8_t ground = 0xEE;  // a colour no primitive draws here

    VirtualPc pc;
    Frame frame{};

    void SetUp() override {
        intro = IntroState{};
        line_x0 = line_y0 = line_x1 = line_y1 = 0;
        uint16_t segment = 0;
        ASSERT_EQ(dos_allocate(0x1000, &segment), 0);  // the whole 64 KB, past the frame's end too
        frame = Frame{segment};
        far_fill(segment, 0, ground, 0x10000);
    }

    uint8_t at(int x, int y) const { return frame.get(static_cast<uint16_t>(y * frame_width + x)); }

    // Every pixel of the frame that is not the ground colour.
    std::set<Pixel> painted() const {
        std::vector<uint8_t> bytes = frame_bytes_now();
        std::set<Pixel> out;
        for (int i = 0; i < frame_bytes; ++i)
            if (bytes[i] != ground) out.insert({i % frame_width, i / frame_width});
        return out;
    }

    std::vector<uint8_t> frame_bytes_now(uint32_t count = frame_bytes) const {
        std::vector<uint8_t> bytes(count);
        far_read_near(bytes.data(), frame.segment, 0, count);
        return bytes;
    }

    // The bytes from 64000 to the end of the segment, which no primitive may touch.
    bool tail_untouched() const {
        std::vector<uint8_t> all = frame_bytes_now(0x10000);
        for (uint32_t i = frame_bytes; i < 0x10000; ++i)
            if (all[i] != ground) return false;
        return true;
    }

    void line(int x0, int y0, int x1, int y1) {
        line_x0 = static_cast<int16_t>(x0);
        line_y0 = static_cast<int16_t>(y0);
        line_x1 = static_cast<int16_t>(x1);
        line_y1 = static_cast<int16_t>(y1);
        draw_line(frame);
    }
};
