// The recorder run as a program: runs that a limit or a signal ends, with
// every file whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/recorder/frame_records.h"
#include "recorder_run.h"

namespace {
using namespace recorder_test;

// Frame records in a frames.raw; -1 if they do not add up.
int64_t frame_records(const fs::path& path) {
    FrameFile file(path);
    RecordedFrame frame;
    int64_t count = 0;
    while (file.next(frame)) ++count;
    return file.error().empty() ? count : -1;
}

// What the files of a recording cut short hold is whole and what its summary counts.
void expect_whole_recording(const fs::path& out, const std::string& label) {
    auto s = summary(out);
    std::string wav = read_file(out / "audio.wav");
    ASSERT_GE(wav.size(), 44u) << label;
    EXPECT_EQ(le32(wav, 4), wav.size() - 8) << label;
    EXPECT_EQ(le32(wav, 40), wav.size() - 44) << label;
    EXPECT_EQ(std::to_string((wav.size() - 44) / 4), s["audio_frames"]) << label;
    std::string trace = read_file(out / "card_trace.bin");
    EXPECT_EQ(std::to_string((trace.size() - 16) / 16), s["card_accesses"]) << label;
    EXPECT_EQ(std::to_string(frame_records(out / "frames.raw")), s["frames"]) << label;
    EXPECT_EQ(sha256_hex(wav.substr(44)), s["audio_sha256"]) << label;
    EXPECT_EQ(sha256_hex(read_file(out / "frames.raw")), s["frames_sha256"]) << label;
}

TEST_F(RecorderRun, AWallClockLimitEndsARunWhoseProgramsStopAdvancingVirtualTime) {
    // Frozen: no port is read again, so only the watchdog can end the run.
    // Crawling: virtual time moves a thousand times slower than real time.
    for (const char* intro : {FROZEN_INTRO, CRAWLING_INTRO}) {
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(record("stuck", std::string("--max-wall-seconds 1 --native-intro ") + intro), 124) << intro;
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_LT(took, 30.0) << intro;
        auto s = summary(base / "stuck");
        EXPECT_EQ(s["ended"], "wall-clock limit") << intro;
        EXPECT_EQ(s["exit_status"], "124") << intro;
        expect_whole_recording(base / "stuck", intro);
    }
}

// The recorder started in the background with `options`, its standard
// output and error into `log`; `prefix` is a command that runs it.
pid_t start_recorder(const fs::path& log, const std::vector<std::string>& options, const char* prefix = nullptr) {
    std::vector<std::string> words;
    if (prefix) words.push_back(prefix);
    words.push_back(RECORDER_PATH);
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out, 1);
        dup2(out, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out);
    return pid;
}

// Waits for `pid` at most `seconds`; its wait status, or -1 (then killed).
int wait_for(pid_t pid, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

// SIGTERM, SIGINT or SIGHUP in the middle of a run: the recording stops at
// the end of a frame, every file is whole and says what it holds, and the
// process ends as the signal ends one. A run frozen in a program that takes
// no step is cut off the same way, 5 s on.
TEST_F(RecorderRun, ASignalStopsTheRecordingWithEveryFileWhole) {
    fs::create_directories(base);
    const struct {
        const char* name;
        int signal;
        const char* intro;
    } cases[] = {{"term", SIGTERM, nullptr},
                 {"int", SIGINT, nullptr},
                 {"hup", SIGHUP, nullptr},
                 {"frozen", SIGTERM, FROZEN_INTRO}};
    for (const auto& c : cases) {
        fs::path out = base / c.name;
        // Long enough to be in the middle: the closing message's wait, 100000 s of it.
        std::vector<std::string> options = {"--out",      out.string(),    "--key-after",
                                            "1000000000", "--max-seconds", "100000"};
        if (c.intro) options.insert(options.end(), {"--native-intro", c.intro});
        fs::path log = base / (std::string(c.name) + ".log");
        pid_t pid = start_recorder(log, options);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, c.signal);
        int status = wait_for(pid, 20);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.name << ": " << status << ": " << read_file(log);
        EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
        auto s = summary(out);
        EXPECT_EQ(s["ended"], "interrupted") << c.name;
        EXPECT_EQ(s["exit_status"], std::to_string(128 + c.signal)) << c.name;
        if (!c.intro) {
            EXPECT_GT(std::stod(s["virtual_seconds"]), 1.0) << c.name;
        }
        expect_whole_recording(out, c.name);
        EXPECT_NE(read_file(log).find("(interrupted)"), std::string::npos) << read_file(log);
    }
}

// A signal the recorder was started ignoring (as nohup starts it) stays ignored.
TEST_F(RecorderRun, ASignalIgnoredFromTheStartStaysIgnored) {
    fs::create_directories(base);
    fs::path log = base / "nohup.log";
    pid_t pid = start_recorder(log,
                               {"--out", (base / "nohup").string(), "--no-frames", "--no-trace", "--key-after",
                                "1000000000", "--max-seconds", "3000"},
                               "nohup");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGHUP);
    int status = wait_for(pid, 60);
    ASSERT_TRUE(WIFEXITED(status)) << status << ": " << read_file(log);
    EXPECT_EQ(WEXITSTATUS(status), 124);
    EXPECT_EQ(summary(base / "nohup")["ended"], "time limit");
}

}  // namespace
