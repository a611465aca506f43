// The virtual VGA: the DAC, the beam's timing and retrace, the display start, the
// unchained mode.
#include <gtest/gtest.h>

#include <functional>

#include "platform/bios_video.h"
#include "platform/chips/vga.h"
#include "platform/far_memory.h"
#include "platform/host/bios/vga_palettes.h"
#include "platform/host/virtual_pc.h"
#include "platform/ports.h"

namespace {
// One frame: 800 x 449 dots at 25.175 MHz.
constexpr double frame_ns = 800.0 * 449 * 1e9 / 25'175'000;

class VgaTest : public ::testing::Test {
protected:
    VirtualPc pc;

    bool in_retrace() { return port_in8(vga::input_status) & vga::status_vertical_retrace; }
    // The intro's wait: out of any retrace in progress, then to the next start.
    void wait_retrace() {
        while (in_retrace()) {
        }
        while (!in_retrace()) {
        }
    }
    void crtc(uint8_t index, uint8_t value) {
        port_out16(vga::crtc_index, static_cast<uint16_t>(index | (value << 8)));
    }
    void enter_low_resolution_mode() {
        bios_set_video_mode(video_mode::graphics_320x200);
        port_out16(vga::sequencer_index, vga::memory_mode | (vga::memory_mode_unchained << 8));
        crtc(vga::max_scan_line, vga::max_scan_line_seven_lines);
        crtc(vga::underline_location, vga::underline_off);
        crtc(vga::mode_control, vga::mode_control_byte);
    }
    void set_display_start(uint16_t start) {
        crtc(vga::display_start_high, static_cast<uint8_t>(start >> 8));
        crtc(vga::display_start_low, static_cast<uint8_t>(start));
    }
    void run_to_next_frame() {
        pc.machine.spend(VgaAdapter::retrace_time(static_cast<int64_t>(pc.machine.vga.frames_shown())) -
                         pc.machine.now());
    }
};

TEST_F(VgaTest, DacIndexMovesOnAfterEveryThirdValue) {
    port_out8(vga::dac_write_index, 10);
    const uint8_t values[] = {1, 2, 3, 4, 5, 6, 0xFF};
    for (uint8_t v : values) port_out8(vga::dac_data, v);
    const uint8_t* dac = pc.machine.vga.dac();
    EXPECT_EQ(dac[30], 1);
    EXPECT_EQ(dac[32], 3);
    EXPECT_EQ(dac[33], 4);
    EXPECT_EQ(dac[35], 6);
    EXPECT_EQ(dac[36], 0x3F) << "components keep their low 6 bits";
    EXPECT_EQ(port_in8(vga::dac_write_index), 12);

    port_out8(0x3C7, 11);  // read index
    EXPECT_EQ(port_in8(vga::dac_data), 4);
    EXPECT_EQ(port_in8(vga::dac_data), 5);
    EXPECT_EQ(port_in8(vga::dac_data), 6);
    EXPECT_EQ(port_in8(vga::dac_data), 0x3F);
}

TEST_F(VgaTest, DacIndexWrapsFrom255To0) {
    port_out8(vga::dac_write_index, 255);
    for (int i = 0; i < 6; ++i) port_out8(vga::dac_data, static_cast<uint8_t>(20 + i));
    EXPECT_EQ(pc.machine.vga.dac()[765], 20);
    EXPECT_EQ(pc.machine.vga.dac()[0], 23);
}

TEST_F(VgaTest, WaitForRetraceReturnsAtItsStartAndAWholeFrameLater) {
    wait_retrace();
    Nanoseconds first = pc.machine.now();
    // Found by the first read at or after its start, returned after that read.
    EXPECT_GE(first, VgaAdapter::retrace_time(0) + Machine::port_access_cost);
    EXPECT_LE(first, VgaAdapter::retrace_time(0) + 2 * Machine::port_access_cost);
    wait_retrace();  // called during the retrace it just found
    EXPECT_NEAR(static_cast<double>(pc.machine.now() - first), frame_ns, 1000.0);
    pc.machine.spend(200'000);  // well outside the retrace
    wait_retrace();
    EXPECT_NEAR(static_cast<double>(pc.machine.now() - first), 2 * frame_ns, 1000.0);
}

TEST_F(VgaTest, FramesComeAt70Point086Hertz) {
    pc.machine.spend(10 * nanoseconds_per_second);
    EXPECT_EQ(pc.machine.vga.frames_shown(), 700u);  // retraces 0..699 fall within 10.0 s
}

TEST_F(VgaTest, RetraceLastsTwoLinesAndBlankingTogglesOncePerLine) {
    wait_retrace();
    Nanoseconds retrace_start = pc.machine.now();
    while (in_retrace()) {
    }
    EXPECT_NEAR(static_cast<double>(pc.machine.now() - retrace_start), 2 * 800 * 1e9 / 25'175'000, 1000.0);

    // Over one whole frame: one rise of bit 0 per displayed line, and bit 0
    // stays up through the vertical blanking.
    int rises = 0;
    bool was = true;
    Nanoseconds end = retrace_start + static_cast<Nanoseconds>(frame_ns);
    while (pc.machine.now() < end) {
        bool blank = port_in8(vga::input_status) & vga::status_blanking;
        rises += blank && !was;
        was = blank;
    }
    EXPECT_EQ(rises, 400);
}

// The status read at any time, whether the reads come a nanosecond or
// several intervals apart, is the beam's at that time: worked out here
// from the dot being sent, floor(t * 25.175 MHz).
TEST(VgaStatus, InputStatusFollowsTheBeamAtEveryStride) {
    auto expected = [](Nanoseconds t) {
        int64_t dot = ((t + 1) * 1007 - 1) / 40'000;
        int64_t line = dot % (800 * 449) / 800, column = dot % 800;
        uint8_t status = (line < 400 && column < 640) ? 0 : vga::status_blanking;
        if (line == 412 || line == 413) status |= vga::status_vertical_retrace;
        return status;
    };
    for (Nanoseconds stride : {1, 39, 1'000, 6'357, 25'423, 31'777, 1'234'567, 14'268'155}) {
        VirtualPc pc;
        pc.machine.spend(3 * 14'268'000 + 5);  // a few frames in, off any edge
        for (int i = 0; i < 3000; ++i) {
            uint8_t seen = pc.machine.vga.input_status();
            ASSERT_EQ(seen, expected(pc.machine.now()))
                << "stride " << stride << ", at " << pc.machine.now() << " ns";
            pc.machine.spend(stride);
        }
    }
}

TEST_F(VgaTest, DisplayStartIsTakenAtTheNextRetrace) {
    enter_low_resolution_mode();
    wait_retrace();
    set_display_start(16000);
    EXPECT_EQ(pc.machine.vga.latched_display_start(), 0) << "written after the retrace began";
    run_to_next_frame();
    EXPECT_EQ(pc.machine.vga.latched_display_start(), 16000);
    EXPECT_EQ(pc.machine.vga.frame().display_start, 16000);
}

TEST_F(VgaTest, UnchainedModeShowsEveryByteAsFourPixelsOnSevenLines) {
    enter_low_resolution_mode();
    set_display_start(16000);
    // Cell (column c, row r) of the page at 16000 gets value 1 + c + r.
    for (int r = 0; r < 58; ++r)
        for (int c = 0; c < 80; ++c)
            far_poke8(vga::video_segment, 16000u + r * 80u + c, static_cast<uint8_t>(1 + c + r));
    far_poke8(vga::video_segment, 0, 0xEE);  // the other page is not shown
    run_to_next_frame();

    const VideoFrame& f = pc.machine.vga.frame();
    ASSERT_EQ(f.kind, VideoFrame::Kind::unchained);
    ASSERT_EQ(f.width, 320);
    ASSERT_EQ(f.height, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(f.pixels[y * 320 + x], 1 + x / 4 + y / 7) << "pixel " << x << "," << y;
    for (int p = 0; p < 4; ++p) EXPECT_EQ(pc.machine.vga.plane_byte(p, 16000 + 80 + 3), 1 + 3 + 1);
}

TEST_F(VgaTest, EnteringUnchainedModeFromMode13hLeavesMemoryCleared) {
    far_fill(vga::video_segment, 0, 0x55, 64000);
    enter_low_resolution_mode();
    run_to_next_frame();
    for (uint8_t p : pc.machine.vga.frame().pixels) ASSERT_EQ(p, 0);
}

TEST_F(VgaTest, Mode13hShowsTheLinearFrameAndTheDefaultPalette) {
    bios_set_video_mode(video_mode::graphics_320x200);
    for (uint32_t a = 0; a < 64000; ++a) far_poke8(vga::video_segment, a, static_cast<uint8_t>(a % 251));
    run_to_next_frame();
    const VideoFrame& f = pc.machine.vga.frame();
    ASSERT_EQ(f.kind, VideoFrame::Kind::chained);
    ASSERT_EQ(f.width, 320);
    ASSERT_EQ(f.height, 200);
    for (uint32_t a = 0; a < 64000; ++a) ASSERT_EQ(f.pixels[a], a % 251) << a;
    EXPECT_EQ(far_peek8(vga::video_segment, 1234), 1234 % 251) << "the CPU reads back what it wrote";

    struct Entry {
        int index;
        uint8_t r, g, b;
    };
    const Entry entries[] = {{0, 0, 0, 0},
                             {1, 0, 0, 0x2A},
                             {6, 0x2A, 0x15, 0},
                             {15, 0x3F, 0x3F, 0x3F},
                             {16, 0, 0, 0},
                             {31, 0x3F, 0x3F, 0x3F},
                             {32, 0, 0, 0x3F},
                             {40, 0x3F, 0, 0},
                             {48, 0, 0x3F, 0},
                             {56, 0x1F, 0x1F, 0x3F},
                             {104, 0, 0, 0x1C},
                             {176, 0, 0, 0x10},
                             {247, 0x0B, 0x0C, 0x10},
                             {248, 0, 0, 0}};
    for (const Entry& e : entries) {
        EXPECT_EQ(f.dac[e.index * 3], e.r) << e.index;
        EXPECT_EQ(f.dac[e.index * 3 + 1], e.g) << e.index;
        EXPECT_EQ(f.dac[e.index * 3 + 2], e.b) << e.index;
    }
}

TEST_F(VgaTest, MapMaskLimitsWritesToItsPlanes) {
    enter_low_resolution_mode();
    port_out16(vga::sequencer_index, vga::map_mask | (0x05 << 8));  // planes 0 and 2
    far_poke8(vga::video_segment, 100, 0x77);
    EXPECT_EQ(pc.machine.vga.plane_byte(0, 100), 0x77);
    EXPECT_EQ(pc.machine.vga.plane_byte(1, 100), 0x00);
    EXPECT_EQ(pc.machine.vga.plane_byte(2, 100), 0x77);
    EXPECT_EQ(pc.machine.vga.plane_byte(3, 100), 0x00);
}

TEST_F(VgaTest, CrtcTimingRegistersAreWriteProtectedByBit7Of11h) {
    bios_set_video_mode(video_mode::graphics_320x200);  // 11h = 8Eh: protected
    crtc(0x01, 0x20);
    crtc(vga::max_scan_line, vga::max_scan_line_seven_lines);
    EXPECT_EQ(pc.machine.vga.crtc(0x01), 0x4F);
    EXPECT_EQ(pc.machine.vga.crtc(vga::max_scan_line), vga::max_scan_line_seven_lines) << "09h is not protected";
    crtc(0x11, 0x0E);
    crtc(0x01, 0x20);
    EXPECT_EQ(pc.machine.vga.crtc(0x01), 0x20);
}

TEST_F(VgaTest, TextModeDrawsCellsWithTheirAttributes) {
    bios_set_video_mode(video_mode::text_80x25);
    far_poke16(0xB800, 0, 0x1F00 | 'A');  // white on blue
    run_to_next_frame();
    const VideoFrame& f = pc.machine.vga.frame();
    ASSERT_EQ(f.kind, VideoFrame::Kind::text);
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 400);
    int foreground = 0, background = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t p = f.pixels[y * 640 + x];
            foreground += p == text_colour_entry(15);
            background += p == text_colour_entry(1);
        }
    EXPECT_GT(foreground, 10);
    EXPECT_EQ(foreground + background, 128);
    EXPECT_EQ(f.pixels[8], text_colour_entry(0)) << "a cleared cell is blank";
    EXPECT_EQ(f.rgb(text_colour_entry(1)), 0x0000AAu);
}

// Whoever keeps a frame compares serials instead of pixels: a serial kept
// must mean the very same picture, and a picture that changed must get a
// new one.
TEST_F(VgaTest, APictureKeepsItsSerialExactlyAsLongAsItStaysTheSame) {
    enum Picture { same, changed, either };
    struct Step {
        const char* what;
        std::function<void()> act;
        Picture picture;
    };
    const Step steps[] = {
        {"text mode", [] { bios_set_video_mode(video_mode::text_80x25); }, changed},
        {"nothing", [] {}, same},
        {"a cell written", [] { far_poke16(0xB800, 2, 0x1F00 | 'A'); }, changed},
        {"nothing again", [] {}, same},
        {"the cell written as it was", [] { far_poke16(0xB800, 2, 0x1F00 | 'A'); }, same},
        {"a colour changed",
         [] {
             port_out8(vga::dac_write_index, 200);
             for (int c = 0; c < 3; ++c) port_out8(vga::dac_data, 0x15);
         },
         changed},
        {"the display start moved", [&] { set_display_start(1); }, changed},
        {"mode 13h", [] { bios_set_video_mode(video_mode::graphics_320x200); }, changed},
        {"a pixel", [] { far_poke8(0xA000, 5, 9); }, changed},
        {"nothing in mode 13h", [] {}, either},
        {"text mode once more", [] { bios_set_video_mode(video_mode::text_80x25); }, changed},
    };
    VideoFrame last = pc.machine.vga.frame();
    for (const Step& step : steps) {
        step.act();
        run_to_next_frame();
        const VideoFrame& f = pc.machine.vga.frame();
        bool same_content = f.kind == last.kind && f.display_start == last.display_start && f.width == last.width &&
                            f.height == last.height && f.dac == last.dac && f.pixels == last.pixels;
        EXPECT_NE(f.picture_serial, 0u) << step.what;
        if (f.picture_serial == last.picture_serial) {
            EXPECT_TRUE(same_content) << step.what << ": serial kept";
        }
        if (step.picture == same) {
            EXPECT_EQ(f.picture_serial, last.picture_serial) << step.what;
        }
        if (step.picture == changed) {
            EXPECT_FALSE(same_content) << step.what << ": the step changes nothing";
            EXPECT_NE(f.picture_serial, last.picture_serial) << step.what;
        }
        last = f;
    }
}

TEST_F(VgaTest, AFrameListenerHearsEveryRetrace) {
    int heard = 0;
    pc.machine.vga.set_frame_listener([&](const VideoFrame& f) {
        EXPECT_EQ(f.number, static_cast<uint64_t>(heard++));
    });
    pc.machine.spend(nanoseconds_per_second);
    EXPECT_EQ(heard, 70);
}
}  // namespace
