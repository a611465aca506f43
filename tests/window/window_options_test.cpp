// The window's command line, and the folder the launcher runs in.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app/window/launcher_folder.h"
#include "app/window/window_options.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {
namespace fs = std::filesystem;

// Runs the window's option parser on made-up command lines, and the folder search on small folder
// trees. parse puts a program name in front, builds a char* array over the strings and returns the
// outcome, whose run, status and text the tests read, while the values land in the caller's
// WindowOptions. The folder tests create files in a current and a program folder, then ask
// launcher_folder which folder wins and missing_files_line what is absent.
OptionsOutcome parse(std::vector<std::string> args, WindowOptions& o) {
    args.insert(args.begin(), "launcher");
    std::vector<char*> argv;
    // The pointers lead into args itself, so the name has to be inserted first: a later insert
    // could move the strings and leave the pointers dangling.
    for (std::string& a : args) argv.push_back(a.data());
    return parse_window_options(static_cast<int>(argv.size()), argv.data(), o);
}

TEST(WindowOptions, TakesEveryOption) {
    WindowOptions o;
    OptionsOutcome r = parse({"--folder", "/", "--card-port", "260", "--volume", "35", "--mute", "--fullscreen",
                              "--size", "640x480"},
                             o);
    EXPECT_TRUE(r.run);
    EXPECT_EQ(o.folder, "/");
    // The port is written in hexadecimal without a prefix: 260 is 0x260, not decimal 260.
    EXPECT_EQ(o.card_base_port, 0x260);
    EXPECT_EQ(o.volume_percent, 35);
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    WindowOptions none;
    EXPECT_TRUE(parse({"--card-port", "none"}, none).run);
    // The word none is stored as port 0.
    EXPECT_EQ(none.card_base_port, 0);
}

TEST(WindowOptions, HelpAndVersionGoToStandardOutputWithStatusZero) {
    for (const char* arg : {"--help", "--version"}) {
        WindowOptions o;
        OptionsOutcome r = parse({arg}, o);
        EXPECT_FALSE(r.run) << arg;
        EXPECT_EQ(r.status, 0) << arg;
        EXPECT_EQ(r.text.rfind("launcher", 0) == 0 || r.text.rfind("usage: launcher", 0) == 0, true) << r.text;
    }
    WindowOptions o;
    EXPECT_NE(parse({"--help"}, o).text.find("Ctrl+F5"), std::string::npos);  // the keys with the options
}

TEST(WindowOptions, AMistakeIsOneLineWithStatusTwo) {
    const std::vector<std::vector<std::string>> mistakes = {{"--bogus"},
                                                            {"--folder"},
                                                            {"--folder", "/no/such/folder"},
                                                            {"--card-port", "200"},
                                                            {"--card-port", "245"},
                                                            {"--card-port", "2600"},
                                                            {"--volume", "101"},
                                                            {"--volume", "-1"},
                                                            {"--volume", "5%"},
                                                            {"--size", "640"},
                                                            {"--size", "10x10"},
                                                            {"--size", "640x480x3"},
                                                            {"--size", "x480"},
                                                            {"intro"}};
    for (const auto& args : mistakes) {
        WindowOptions o;
        OptionsOutcome r = parse(args, o);
        EXPECT_FALSE(r.run) << args[0];
        EXPECT_EQ(r.status, 2) << args[0];
        // The first line break must be the last character. An empty text would pass as well,
        // because size() - 1 wraps round to npos, but the prefix check after this one fails then.
        EXPECT_EQ(r.text.find('\n'), r.text.size() - 1) << r.text;
        EXPECT_EQ(r.text.rfind("launcher: ", 0), 0u) << r.text;
    }
}

struct Folders {
    // Declared first because the two paths below are built from it while the members are
    // initialised.
    TempFolder root{"launcher-folder"};
    fs::path current = root.path() / "current", program = root.path() / "program";
    Folders() {
        fs::create_directories(current);
        fs::create_directories(program);
    }
    static void touch(const fs::path& p) { std::ofstream(p) << "x"; }
};

TEST(LauncherFolder, IsTheCurrentOneWhenItHoldsTheModuleOrTheIntro) {
    for (const char* name : {"NOT_A_.MOD", "pilmo.dat", "PILMO.DAT", "not_a_.mod"}) {
        // Each name gets its own pair of folders, so that one file alone, in capitals or small
        // letters, has to decide.
        Folders f;
        Folders::touch(f.current / name);
        EXPECT_EQ(launcher_folder(f.current, f.program), f.current) << name;
    }
}

TEST(LauncherFolder, IsTheProgramsOwnOtherwise) {
    Folders f;
    Folders::touch(f.current / "other.txt");
    fs::create_directories(f.current / "pilmo.dat");  // a folder is no file
    EXPECT_EQ(launcher_folder(f.current, f.program), f.program);
}

TEST(LauncherFolder, AMissingFileIsNamedWithTheFolderInOneLine) {
    Folders f;
    // Neither file exists yet; they are added one at a time below, and each drops out of the
    // message until it is empty.
    std::string both = missing_files_line(f.current);
    EXPECT_NE(both.find("NOT_A_.MOD"), std::string::npos);
    EXPECT_NE(both.find("pilmo.dat"), std::string::npos);
    EXPECT_NE(both.find(f.current.string()), std::string::npos);
    // Unlike the option parser's messages, this one carries no line break, not even at its end.
    EXPECT_EQ(both.find('\n'), std::string::npos);
    Folders::touch(f.current / "pilmo.dat");
    std::string module = missing_files_line(f.current);
    EXPECT_NE(module.find("NOT_A_.MOD"), std::string::npos);
    EXPECT_EQ(module.find("pilmo.dat"), std::string::npos);
    Folders::touch(f.current / "NOT_A_.MOD");
    EXPECT_EQ(missing_files_line(f.current), "");
}

}  // namespace
