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

VideoFrame one_pixel() {
    VideoFrame frame;
    frame.width = 1;
    frame.height = 1;
    frame.pixels.assign(1, 0);
    return frame;
}

// Where no file may be made in the current folder, the screenshot goes to
// the pictures folder and the line says why; a folder that merely lacks is
// no reason to write elsewhere. /sys takes no new file, even from root.
TEST(Screenshot, GoesToThePicturesFolderWhereTheCurrentOneCannotBeWritten) {
    const TempFolder home;
    fs::create_directories(home.path() / "Pictures");
    UserFolders user{home.path().string(), "", ""};
    std::string line = save_screenshot_here("/sys", user, one_pixel());
    fs::path written = home.path() / "Pictures" / "pilmo_0001.png";
    EXPECT_EQ(line, "screenshot: " + written.string() + " (/sys cannot be written: Permission denied)");
    EXPECT_TRUE(fs::is_regular_file(written));

    const TempFolder current;
    EXPECT_EQ(save_screenshot_here(current.path(), user, one_pixel()),
              "screenshot: " + (current.path() / "pilmo_0001.png").string());
    EXPECT_EQ(
        save_screenshot_here("/no/such/folder", user, one_pixel()).rfind("screenshot: cannot write /no/such", 0),
        0u);
    EXPECT_FALSE(fs::exists(home.path() / "Pictures" / "pilmo_0002.png"));
}

// The pictures folder as xdg-user-dir PICTURES finds it: the environment's
// XDG_PICTURES_DIR, else the last line of CONFIG/user-dirs.dirs, $HOME-relative
// or absolute; a folder named that does not exist gives way to
// HOME/Pictures, and that to the home folder.
TEST(Screenshot, ThePicturesFolderIsTheOneTheUserFoldersName) {
    const TempFolder root;
    fs::path home = root.path() / "home", config = root.path() / "config";
    for (const char* folder : {"home/Bilder", "home/Pictures", "home/Fotos", "elsewhere", "config", "home/.config"})
        fs::create_directories(root.path() / folder);
    auto dirs_file = [](const fs::path& folder, const std::string& text) {
        std::ofstream(folder / "user-dirs.dirs") << text;
    };
    struct Case {
        const char* what;
        std::string config_home, pictures_dir, dirs_file;
        fs::path expected;
    } cases[] = {
        {"the file, $HOME-relative", config.string(), "", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
        {"the file, absolute", config.string(), "",
         "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"" + (root.path() / "elsewhere").string() + "\"\n",
         root.path() / "elsewhere"},
        {"the file's last line", config.string(), "",
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_PICTURES_DIR=\"$HOME/Fotos\"\n", home / "Fotos"},
        {"the environment over the file", config.string(), (home / "Fotos").string(),
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Fotos"},
        {"HOME/.config without XDG_CONFIG_HOME", "", "", "", home / "Bilder"},
        {"a folder that is not there", config.string(), "", "XDG_PICTURES_DIR=\"$HOME/Gone\"\n", home / "Pictures"},
        {"no value the file's rules allow", config.string(), "", "XDG_PICTURES_DIR=$HOME/Bilder\n",
         home / "Pictures"},
        {"no file", (root.path() / "none").string(), "", "", home / "Pictures"},
    };
    dirs_file(home / ".config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    for (const Case& c : cases) {
        if (!c.config_home.empty() && fs::is_directory(c.config_home)) dirs_file(c.config_home, c.dirs_file);
        EXPECT_EQ(pictures_folder({home.string(), c.config_home, c.pictures_dir}), c.expected) << c.what;
    }
    fs::remove_all(home / "Pictures");
    EXPECT_EQ(pictures_folder({home.string(), (root.path() / "none").string(), ""}), home) << "no Pictures";
    EXPECT_EQ(pictures_folder({"", "", ""}), fs::path()) << "no home";
}

}  // namespace
