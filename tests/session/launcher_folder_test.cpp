// The folder a host program runs the launcher in when none is named, and
// the line that says which of its files it lacks.
#include <gtest/gtest.h>

#include <fstream>

#include "app/session/launcher_folder.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {
namespace fs = std::filesystem;

struct Folders {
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

// An installed program lies in PREFIX/bin and its files in
// PREFIX/share/pilmo-drask; a program anywhere else (build/out) keeps them beside it.
TEST(LauncherFolder, TheOwnFilesOfAnInstalledProgramAreInShareBesideItsBin) {
    TempFolder root{"own-files"};
    fs::path prefix = root.path() / "unpacked anywhere";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "pilmo-drask");
    fs::create_directories(root.path() / "out");
    fs::create_directories(root.path() / "share" / "pilmo-drask");  // beside out/, which is no bin/
    fs::create_directories(root.path() / "lonely" / "bin");
    struct Case {
        fs::path program, files;
    } cases[] = {
        {prefix / "bin", prefix / "share" / "pilmo-drask"},
        {root.path() / "out", root.path() / "out"},
        {root.path() / "lonely" / "bin", root.path() / "lonely" / "bin"},  // no share/pilmo-drask there
    };
    for (const Case& c : cases) EXPECT_EQ(own_files_folder(c.program), c.files) << c.program;
    // A file of that name is no folder of files.
    fs::create_directories(root.path() / "file" / "bin");
    fs::create_directories(root.path() / "file" / "share");
    Folders::touch(root.path() / "file" / "share" / "pilmo-drask");
    EXPECT_EQ(own_files_folder(root.path() / "file" / "bin"), root.path() / "file" / "bin");
}

TEST(LauncherFolder, AMissingFileIsNamedWithTheFolderInOneLine) {
    Folders f;
    std::string both = missing_files_line(f.current);
    EXPECT_NE(both.find("NOT_A_.MOD"), std::string::npos);
    EXPECT_NE(both.find("pilmo.dat"), std::string::npos);
    EXPECT_NE(both.find(f.current.string()), std::string::npos);
    EXPECT_EQ(both.find('\n'), std::string::npos);
    Folders::touch(f.current / "pilmo.dat");
    std::string module = missing_files_line(f.current);
    EXPECT_NE(module.find("NOT_A_.MOD"), std::string::npos);
    EXPECT_EQ(module.find("pilmo.dat"), std::string::npos);
    Folders::touch(f.current / "NOT_A_.MOD");
    EXPECT_EQ(missing_files_line(f.current), "");
}

}  // namespace
