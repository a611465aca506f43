// The DOS build of the primitives in DOSBox against the host build on the
// virtual PC: the same pictures byte for byte, and the same pacing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/dos_services.h"
#include "platform/far_memory.h"
#include "platform/host/virtual_pc.h"
#include "test_picture.h"
#include "tests/support/dosbox/dosbox_session.h"

namespace {
const std::filesystem::path images = GFX_DOS_IMAGE_DIR;

// Draws into two blocks of 1000h paragraphs, 64 KB each, then packs the drawn frame, the decoded
// frame and the palette one after the other. The DOS program's file is compared by position, so it
// must have the same order.
std::vector<uint8_t> host_pictures() {
    VirtualPc pc;
    uint16_t drawn = 0, decoded = 0;
    EXPECT_EQ(dos_allocate(0x1000, &drawn), 0);
    EXPECT_EQ(dos_allocate(0x1000, &decoded), 0);
    draw_test_pictures(Frame{drawn}, Frame{decoded});
    std::vector<uint8_t> bytes(test_pictures_bytes);
    far_read_near(bytes.data(), drawn, 0, frame_bytes);
    far_read_near(bytes.data() + frame_bytes, decoded, 0, frame_bytes);
    std::copy(std::begin(palette_buffer.bytes), std::end(palette_buffer.bytes), bytes.begin() + 2 * frame_bytes);
    return bytes;
}

// Turns a position in the packed bytes into words for the failure message: frame_bytes + 325 is
// "decoded pixel (5, 1)".
std::string where(size_t i) {
    if (i >= 2u * frame_bytes) return "palette byte " + std::to_string(i - 2u * frame_bytes);
    size_t p = i % frame_bytes;
    return std::string(i < frame_bytes ? "drawn" : "decoded") + " pixel (" + std::to_string(p % 320) + ", " +
           std::to_string(p / 320) + ")";
}

TEST(BothTargets, DrawTheSamePictures) {
    DosboxSession session;
    session.add_copy(images / "GFXSAME.COM", "GFXSAME.COM");
    ASSERT_EQ(session.run({"GFXSAME.COM > OUT.TXT"}, 120), 0) << session.describe();
    ASSERT_EQ(session.read("OUT.TXT"), "WRITTEN\r\n") << session.describe();
    std::optional<std::string> dos = session.read("PICTURES.BIN");
    ASSERT_TRUE(dos.has_value());
    // Has to stop the test on a mismatch, since the loop below indexes the DOS bytes by the host's
    // length.
    ASSERT_EQ(dos->size(), test_pictures_bytes);
    std::vector<uint8_t> host = host_pictures();
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < host.size(); ++i) {
        // The count is raised only when the bytes differ, and its old value is 0 just once, so
        // first keeps the earliest difference while the rest are still counted.
        if (static_cast<uint8_t>((*dos)[i]) != host[i] && differing++ == 0) first = i;
    }
    EXPECT_EQ(differing, 0u) << "first at " << where(first) << ": DOS " << int(static_cast<uint8_t>((*dos)[first]))
                             << ", host " << int(host[first]);
    // Something was drawn at all: not just the ground.
    size_t drawn = 0;
    for (size_t i = 0; i < frame_bytes; ++i) drawn += host[i] != 0x0F;
    EXPECT_GT(drawn, 3000u);
}

// Gives 0 when the label is not followed by a number, which is far enough from the expected values
// to fail the checks below. The label goes into the pattern unescaped, so it must hold no
// characters special to a regular expression.
uint32_t value_after(const std::string& text, const std::string& label) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(label + ": ([0-9]+)"))) return 0;
    return static_cast<uint32_t>(std::stoul(m[1]));
}

// 91 BIOS ticks are 4.998 s: 350.3 frames of 400 blanking starts each; ten
// delay loops of 150 ms are 27.3 ticks.
TEST(BothTargets, PacingHoldsInDosboxToo) {
    DosboxSession session;
    session.add_copy(images / "GFXTIME.COM", "GFXTIME.COM");
    ASSERT_EQ(session.run({"GFXTIME.COM > OUT.TXT"}, 120), 0) << session.describe();
    // Missing output becomes an empty text, so the three checks fail with 0 instead of the test
    // reading an empty optional.
    std::string out = session.read("OUT.TXT").value_or("");
    SCOPED_TRACE(out);
    EXPECT_NEAR(value_after(out, "FRAMES IN 91 TICKS"), 350.3, 2.0);
    // The tolerance matches that of the frames: 2 frames of 400 blanking starts are 800.
    EXPECT_NEAR(value_after(out, "BLANKING STARTS IN 91 TICKS"), 140124.0, 800.0);
    EXPECT_NEAR(value_after(out, "TICKS FOR 10 DELAY LOOPS"), 27.3, 1.0);
}
}  // namespace
