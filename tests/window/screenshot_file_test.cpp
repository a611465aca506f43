// The window's screenshots: numbered PNG files that never overwrite one.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/window/screenshot_file.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {
namespace fs = std::filesystem;

// Saves small frames into a folder and checks the returned message and the raw bytes of the files,
// which are read here in binary mode; a file that cannot be opened reads as an empty string.
std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Screenshot, TakesTheFirstFreeNumberAndLeavesOtherFilesAlone) {
    const TempFolder folder;
    const fs::path& dir = folder.path();
    // Takes number 1 before the first save; the temporary stream closes at the end of the
    // statement, so the text is already written out.
    std::ofstream(dir / "pilmo_0001.png") << "mine";
    VideoFrame frame;
    frame.width = 320;
    frame.height = 200;
    frame.pixels.assign(320 * 200, 1);
    frame.dac[3] = 63;
    EXPECT_EQ(save_screenshot(dir, frame), "screenshot: " + (dir / "pilmo_0002.png").string());
    EXPECT_EQ(save_screenshot(dir, frame), "screenshot: " + (dir / "pilmo_0003.png").string());
    EXPECT_EQ(contents(dir / "pilmo_0001.png"), "mine");
    std::string png = contents(dir / "pilmo_0002.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Width and height are four bytes each, highest first: 0x0140 is 320 and 0xC8 is 200. The
    // length 8 is given because the text holds zero bytes.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\1\x40\0\0\0\xC8", 8));  // 320 x 200
}

TEST(Screenshot, SaysSoWhenTheFolderCannotTakeIt) {
    VideoFrame frame;
    frame.width = 1;
    frame.height = 1;
    frame.pixels.assign(1, 0);
    std::string line = save_screenshot("/no/such/folder", frame);
    // Only the start is compared, so a reason may follow the path.
    EXPECT_EQ(line.rfind("screenshot: cannot write /no/such/folder/pilmo_0001.png", 0), 0u) << line;
    EXPECT_EQ(save_screenshot(fs::temp_directory_path(), VideoFrame{}), "screenshot: no picture yet");
}

}  // namespace
