// The register-level operations: DAC entries, display start, the plasma's
// mode and the off-screen frame.
#include <gtest/gtest.h>

#include "gfx_fixture.h"
#include "intro/gfx/dac.h"
#include "intro/gfx/display_start.h"
#include "intro/gfx/palette_entry.h"
#include "intro/gfx/plasma_mode.h"
#include "platform/bios_video.h"
#include "tests/support/ports/port_trace.h"

namespace {
TEST_F(GfxTest, SetPaletteEntryWritesTheColourFieldsToTheChosenEntry) {
    intro.palette_index = 200;
    intro.colour_red = 63;
    intro.colour_green = 1;
    intro.colour_blue = 30;
    set_palette_entry();
    const uint8_t* entry = pc.machine.vga.dac() + 3 * 200;
    EXPECT_EQ(entry[0], 63);
    EXPECT_EQ(entry[1], 1);
    EXPECT_EQ(entry[2], 30);
    EXPECT_EQ(pc.machine.vga.dac()[3 * 201], 0) << "one entry only";
}

TEST_F(GfxTest, WriteDacEntriesFillsARangeFromOneIndexWrite) {
    const uint8_t components[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    PortTrace trace(pc);
    write_dac_entries(254, 3, components);  // 254, 255, then 0: the index wraps
    EXPECT_EQ(trace.writes_to(vga::dac_write_index).size(), 1u);
    EXPECT_EQ(pc.machine.vga.dac()[3 * 254], 1);
    EXPECT_EQ(pc.machine.vga.dac()[3 * 255 + 2], 6);
    EXPECT_EQ(pc.machine.vga.dac()[0], 7);
}

TEST_F(GfxTest, SetDisplayStartWritesHighThenLowAsIndexedWords) {
    bios_set_video_mode(video_mode::graphics_320x200);
    intro.display_start = 16000;  // 3E80h
    PortTrace trace(pc);
    set_display_start();
    std::vector<PortAccess> crtc = trace.writes_to(vga::crtc_index);
    ASSERT_EQ(crtc.size(), 2u);
    EXPECT_TRUE(crtc[0].wide && crtc[1].wide);
    EXPECT_EQ(crtc[0].value, 0x3E0C);
    EXPECT_EQ(crtc[1].value, 0x800D);
    EXPECT_EQ(pc.machine.vga.display_start(), 16000);
}

// A BIOS whose mode set leaves video memory as it was, but for its clear of
// the 64 KB window: through chain-4 that reaches only the first 16 KB of
// each plane, and the plasma's pages reach to 32000.
struct LeftoverPlanes : VideoBiosHook {
    VirtualPc& pc;
    explicit LeftoverPlanes(VirtualPc& machine) : pc(machine) {}
    void on_mode_set(uint8_t mode) override {
        pc.machine.vga.on_mode_set(mode);
        pc.machine.ports.out8(vga::sequencer_index, vga::memory_mode);
        pc.machine.ports.out8(vga::sequencer_data, vga::memory_mode_unchained);
        pc.machine.ports.out8(vga::sequencer_index, vga::map_mask);
        pc.machine.ports.out8(vga::sequencer_data, vga::map_mask_all_planes);
        for (uint32_t a = 0; a < 0x10000; ++a) pc.machine.memory.write8(0xA0000 + a, 0xAA);
        pc.machine.ports.out8(vga::sequencer_index, vga::memory_mode);
        pc.machine.ports.out8(vga::sequencer_data, 0x0E);  // chain-4 again, as mode 13h has it
    }
};

TEST_F(GfxTest, PlasmaModeIsUnchainedByteAddressedSevenLinesARowAndCleared) {
    LeftoverPlanes bios(pc);
    pc.bios.set_video_hook(&bios);
    bios_set_video_mode(video_mode::graphics_320x200);
    PortTrace trace(pc);
    enter_plasma_mode();
    // Each register as one 16-bit write, index in the low byte.
    std::vector<uint16_t> words;
    for (const PortAccess& w : trace.accesses)
        if (w.write && w.wide && (w.port == vga::sequencer_index || w.port == vga::crtc_index))
            words.push_back(w.value);
    for (uint16_t expected : {0x0604, 0x4609, 0x0014, 0xE317})
        EXPECT_NE(std::find(words.begin(), words.end(), expected), words.end()) << std::hex << expected;
    EXPECT_EQ(pc.machine.vga.sequencer(vga::memory_mode), vga::memory_mode_unchained);
    EXPECT_EQ(pc.machine.vga.sequencer(vga::map_mask), vga::map_mask_all_planes);
    EXPECT_EQ(pc.machine.vga.crtc(vga::max_scan_line), 0x46);
    EXPECT_EQ(pc.machine.vga.crtc(vga::underline_location), 0x00);
    EXPECT_EQ(pc.machine.vga.crtc(vga::mode_control), 0xE3);
    // Both pages, every byte of every plane; the BIOS left the rest.
    for (int plane = 0; plane < 4; ++plane) {
        for (uint32_t offset = 0; offset < plasma_mode_cleared_bytes; ++offset)
            ASSERT_EQ(pc.machine.vga.plane_byte(plane, offset), 0) << "plane " << plane << " offset " << offset;
        EXPECT_EQ(pc.machine.vga.plane_byte(plane, plasma_mode_cleared_bytes), 0xAA) << "plane " << plane;
    }
    pc.bios.set_video_hook(&pc.machine.vga);
}

// Run as a program, so that the off-screen frame lies above its own segment.
TEST(OffscreenFrame, LiesAboveTheProgramAndStartsAllColour0F) {
    VirtualPc pc;
    static uint16_t psp, frame_segment;
    int code = pc.dos.run(
        [] {
            psp = program_segment();
            frame_segment = offscreen_frame().segment;
            prepare_offscreen_frame();
            dos_terminate(0);
        },
        "FRAME.COM");
    ASSERT_EQ(code, 0);
    EXPECT_EQ(frame_segment, psp + 0x1000);
    for (uint32_t i = 0; i < frame_bytes; ++i) ASSERT_EQ(far_peek8(frame_segment, i), 0x0F) << "byte " << i;
    EXPECT_NE(far_peek8(frame_segment, frame_bytes), 0x0F) << "the frame is 64000 bytes";
}
}  // namespace
