// The BIOS's data area where DOS programs read it, at the segment:offset
// addresses of the PC's documentation: the one place the addresses are
// written out, to hold the BIOS's names for them to the PC's layout.
#include <gtest/gtest.h>

#include "platform/bios_video.h"
#include "platform/dos_services.h"
#include "platform/far_memory.h"
#include "platform/host/virtual_pc.h"

namespace {
constexpr uint16_t data_segment = 0x0040;
uint8_t mode() { return far_peek8(data_segment, 0x49); }
uint16_t columns() { return far_peek16(data_segment, 0x4A); }
uint8_t cursor_column() { return far_peek8(data_segment, 0x50); }
uint8_t cursor_row() { return far_peek8(data_segment, 0x51); }
uint32_t ticks() {
    return far_peek16(data_segment, 0x6C) | static_cast<uint32_t>(far_peek16(data_segment, 0x6E)) << 16;
}
uint8_t midnight() { return far_peek8(data_segment, 0x70); }
}  // namespace

TEST(BiosDataArea, HoldsTheVideoModeItsColumnsAndTheCursor) {
    VirtualPc pc;
    EXPECT_EQ(mode(), video_mode::text_80x25) << "text mode from the start";
    EXPECT_EQ(columns(), 80);
    dos_print("abc$");
    EXPECT_EQ(cursor_column(), 3);
    EXPECT_EQ(cursor_row(), 0);
    dos_print("\r\n$");
    EXPECT_EQ(cursor_column(), 0);
    EXPECT_EQ(cursor_row(), 1);

    bios_set_video_mode(video_mode::graphics_320x200);
    EXPECT_EQ(mode(), video_mode::graphics_320x200);
    EXPECT_EQ(columns(), 40);
    EXPECT_EQ(cursor_column(), 0) << "a mode set puts the cursor home";
    EXPECT_EQ(cursor_row(), 0);
}

TEST(BiosDataArea, CountsTheTimerTicksAndMarksMidnight) {
    VirtualPc pc;
    // The timer as the BIOS leaves it: 1,193,182 Hz / 65536, 18.2 ticks a second.
    uint32_t before = ticks();
    pc.machine.spend(nanoseconds_per_second);
    EXPECT_EQ(ticks() - before, 18u);
    EXPECT_EQ(midnight(), 0);

    // A day has 1800B0h ticks: the one after the last starts the count again.
    far_poke16(data_segment, 0x6C, 0x00AF);
    far_poke16(data_segment, 0x6E, 0x0018);
    while (ticks() == 0x1800AF) pc.machine.spend(1'000'000);
    EXPECT_EQ(ticks(), 0u);
    EXPECT_EQ(midnight(), 1);
}
