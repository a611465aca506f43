// The recorder run as a program: files swapped under it, mistakes in its
// options, and outputs that cannot be written.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/swapped_name/swapped_name.h"
#include "recorder_run.h"

namespace {
using namespace recorder_test;

// A file the run opens, swapped for a FIFO and back as fast as it goes while
// runs start one after another: the folder's intro and module, and the
// module given. No run waits on the FIFO (one that does is killed after
// 10 s, status 137); each takes the file or refuses it.
TEST_F(RecorderRun, NoRunWaitsOnAFileSwappedForAFifo) {
    const fs::path out_folder = fs::path(RECORDER_PATH).parent_path();
    const struct {
        const char* name;
        const char* swapped;
        std::string options;
        std::set<int> statuses;  // each seen at least once
    } cases[] = {
        {"intro", "pilmo.dat", "--max-seconds 1", {0, 124}},  // no intro: the closing message at once
        {"module", "NOT_A_.MOD", "--max-seconds 1", {124}},
        {"given_module", "given.mod", "--length 0.5 --module ", {0, 2}},  // 2: refused as no regular file
    };
    for (const auto& c : cases) {
        fs::path folder = base / (std::string(c.name) + "_folder");
        fs::create_directories(folder);
        for (const char* file : {"pilmo.dat", "NOT_A_.MOD"}) fs::copy_file(out_folder / file, folder / file);
        std::string options = c.options + (c.options.back() == ' ' ? (folder / c.swapped).string() : "");
        std::string command = "timeout -s KILL 10 " + std::string(RECORDER_PATH) +
                              " --quiet --no-frames --no-trace --key-after 1 --folder " + folder.string() +
                              " --out " + (base / c.name).string() + " " + options + " >/dev/null 2>&1";
        std::set<int> seen;
        int runs = 0;
        {
            std::string bytes = read_file(out_folder /
                                          (c.swapped == std::string("pilmo.dat") ? "pilmo.dat" : "NOT_A_.MOD"));
            SwappedName swapped(folder, c.swapped, bytes);
            for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                 std::chrono::steady_clock::now() < until; ++runs) {
                int status = std::system(command.c_str());
                status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                ASSERT_NE(status, 137) << c.name << ": run " << runs << " waited on the FIFO";
                seen.insert(status);
            }
        }
        EXPECT_GT(runs, 10) << c.name;
        for (int status : c.statuses)
            EXPECT_EQ(seen.count(status), 1u) << c.name << ": no run ended with " << status;
    }
}

TEST_F(RecorderRun, BadOptionsAreRefusedWithOneLine) {
    fs::create_directories(base);
    write_file(base / "a_file", "");
    const std::string not_a_folder = "--folder " + (base / "a_file").string();
    const std::string no_folder = "--folder " + (base / "none").string();
    for (const std::string& options :
         {std::string("--card-port 245"), std::string("--card-port 300"), std::string("--card-port 0x240"),
          std::string("--max-seconds -1"), std::string("--max-seconds 0"), std::string("--max-seconds 1e10"),
          std::string("--max-seconds inf"), std::string("--max-seconds nan"), std::string("--max-wall-seconds 0"),
          std::string("--max-wall-seconds inf"),
          // Plain decimals only: no other form strtod takes.
          std::string("--max-seconds 0x10"), std::string("--max-seconds ' 16'"), std::string("--max-seconds '16 '"),
          std::string("--max-seconds +16"), std::string("--max-seconds 1e3"), std::string("--max-seconds 16."),
          std::string("--max-seconds .5"), std::string("--max-seconds 1,5"), std::string("--max-wall-seconds 0x10"),
          std::string("--key-after ' 5'"), std::string("--png ' 5'"), std::string("--card-port ' 240'"),
          std::string("--png 5-2"), std::string("--png -5"), std::string("--png 1.5"), std::string("--png 3,"),
          std::string("--png 3-"), std::string("--png-every 0"), std::string("--png-every 1e30"),
          std::string("--png-every 2.5"), std::string("--key-after 1.5"), std::string("--key-after -1"),
          not_a_folder, no_folder, std::string("--bogus"), std::string("--key-after")}) {
        EXPECT_EQ(record("bad", options), 2) << options;
        EXPECT_EQ(lines(read_file(base / "bad.log")), 1u) << options << ": " << read_file(base / "bad.log");
    }
    EXPECT_EQ(record("help", "--help"), 0);
}

// The table of the command line's mistakes and what each says: the option,
// the value and what the option takes; an argument that is no option is
// called what it is.
TEST_F(RecorderRun, AMistakeIsOneLineThatNamesTheOptionTheValueAndWhatIsAllowed) {
    fs::create_directories(base / "a_folder");
    const std::string ports = "210, 220, 230, 240, 250 or 260 (hexadecimal), or none";
    const std::string seconds = "a number of seconds above 0, at most 9000000000 (such as 12 or 0.5)";
    const std::string frames =
        "a list of frame numbers up to 1000000000000 and ranges of them (0,100-110), at most "
        "100000 frames in all";
    const std::string a_folder = (base / "a_folder").string();
    const struct {
        std::string options;
        std::string line;  // after "recorder: "
    } cases[] = {
        {"--bogus", "unknown option --bogus (--help lists the options)"},
        {"--max-seconds=3", "--max-seconds=3: the value goes after a space: --max-seconds 3"},
        {"--quiet=yes", "unknown option --quiet=yes (--help lists the options)"},
        {"out.wav", "stray argument out.wav: the recorder takes options only (--help lists them)"},
        {a_folder, "stray argument " + a_folder +
                       ": the recorder takes options only; to run in that folder: --folder " + a_folder},
        {"--folder", "--folder needs a value: a folder"},
        {"--folder " + (base / "none").string(), "--folder: " + (base / "none").string() + " is not a folder"},
        {"--out ''", "--out: '' is not a folder's name"},
        {"--native-intro ''", "--native-intro: '' is not a file's name"},
        {"--card-port 245", "--card-port: 245 is not " + ports},
        {"--card-port", "--card-port needs a value: " + ports},
        {"--max-seconds 0", "--max-seconds: 0 is not " + seconds},
        {"--max-seconds ' 16'", "--max-seconds: ' 16' is not " + seconds},
        {"--max-seconds 1e3", "--max-seconds: 1e3 is not " + seconds},
        {"--max-seconds", "--max-seconds needs a value: " + seconds},
        {"--max-wall-seconds inf",
         "--max-wall-seconds: inf is not a number of seconds above 0, at most 10000000 (such as 12 or 0.5)"},
        {"--key-after 1.5", "--key-after: 1.5 is not a whole number of frames, at most 1000000000"},
        {"--png 5-2", "--png: 5-2 is not " + frames},
        {"--png", "--png needs a value: " + frames},
        {"--png-every 0", "--png-every: 0 is not a whole number from 1 to 1000000000000"},
        {"--length 2", "--length goes with --module FILE, the module it plays for so long"},
        {"--module " + (base / "none.mod").string() + " --length 2",
         "--module: cannot read " + (base / "none.mod").string() + ": no such file"},
        {"--module " + a_folder + " --length 2", "--module: cannot read " + a_folder + ": not a regular file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(record("bad", c.options), 2) << c.options;
        EXPECT_EQ(read_file(base / "bad.log"), "recorder: " + c.line + "\n") << c.options;
    }
}

// Every option that sets how much is kept is bounded before anything is
// kept, and the line that refuses a value says the bound.
TEST_F(RecorderRun, AValueBeyondItsBoundIsRefusedWithTheBound) {
    std::string sixty_million;  // 60 ranges of a million frames each, in about 1 KB
    for (int i = 0; i < 60; ++i)
        sixty_million += std::to_string(i * 1'000'000'000ull) + "-" +
                         std::to_string(i * 1'000'000'000ull + 999'999) + ",";
    sixty_million.pop_back();
    const struct {
        std::string options;
        std::string bound;  // part of the one line
    } cases[] = {
        {"--png " + sixty_million, "at most 100000 frames in all"},
        {"--png 0-100000", "at most 100000 frames in all"},
        {"--png 0-50000,50000-99999", "at most 100000 frames in all"},  // counted as listed
        {"--png 1000000000001", "up to 1000000000000"},
        {"--png-every 1000000000001", "from 1 to 1000000000000"},
        {"--key-after 1000000001", "at most 1000000000"},
        {"--max-seconds 9000000001", "at most 9000000000"},
        {"--max-wall-seconds 10000001", "at most 10000000"},
        {"--module " + (fs::path(RECORDER_PATH).parent_path() / "NOT_A_.MOD").string() + " --length 30001",
         "at most 30000"},
    };
    for (const auto& c : cases) {
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(record("bound", c.options), 2) << c.options;
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_LT(took, 2.0) << c.options << ": refused only after taking memory";
        std::string said = read_file(base / "bound.log");
        EXPECT_EQ(lines(said), 1u) << said;
        EXPECT_NE(said.find(c.bound), std::string::npos) << c.options << ": " << said;
    }
    // The bound itself is taken.
    ASSERT_EQ(record("most", "--no-frames --no-trace --max-seconds 0.05 --png 0-99999"), 124)
        << read_file(base / "most.log");
    EXPECT_TRUE(fs::exists(base / "most" / "frame_000001.png"));
    EXPECT_EQ(record("decimal", "--no-frames --no-trace --max-seconds 0.05 --max-wall-seconds 10.5"), 124);
}

// What the recorder says on standard output is written as its files are:
// if it cannot go there, one line on standard error says so, and status 2.
TEST_F(RecorderRun, AReportThatCannotBeWrittenEndsWithOneLineAndStatusTwo) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fs::create_directories(base);
    const fs::path log = base / "full.log";
    auto run = [&](const std::string& options) {
        std::string command = std::string(RECORDER_PATH) + " --out " + (base / "full").string() + " " + options +
                              " >/dev/full 2>" + log.string();
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (const std::string options : {"--no-frames --no-trace --max-seconds 0.1", "--help"}) {
        EXPECT_EQ(run(options), 2) << options;
        std::string said = read_file(log);
        EXPECT_EQ(lines(said), 1u) << options << ": " << said;
        EXPECT_NE(said.find("cannot write to standard output: No space left on device"), std::string::npos)
            << options << ": " << said;
    }
    // The recording itself is whole: only the line at the end was lost.
    EXPECT_EQ(summary(base / "full")["ended"], "time limit");
    // Nothing to say: nothing lost.
    EXPECT_EQ(run("--quiet --no-frames --no-trace --max-seconds 0.1"), 124);
    EXPECT_EQ(read_file(log), "");
}

TEST_F(RecorderRun, AFileThatCannotBeWrittenEndsTheRunWithOneLineNamingItAndNoSummary) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const char* file : {"frames.raw", "audio.wav", "card_trace.bin", "frame_000003.png", "summary.txt"}) {
        fs::path out = base / "full";
        fs::remove_all(out);
        fs::create_directories(out);
        fs::create_symlink("/dev/full", out / file);
        if (std::string(file) != "summary.txt")
            write_file(out / "summary.txt", "ended: returned\n");  // an old run's
        EXPECT_EQ(record("full", "--png 3 --max-seconds 5"), 2) << file;
        std::string said = read_file(base / "full.log");
        EXPECT_EQ(lines(said), 1u) << file << ": " << said;
        EXPECT_NE(said.find((out / file).string()), std::string::npos) << said;
        if (std::string(file) != "summary.txt") {
            EXPECT_FALSE(fs::exists(out / "summary.txt")) << file;
        }
    }
}
}  // namespace
