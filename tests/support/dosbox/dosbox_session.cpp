// A DOSBox session of a test: its folder, its command lines and what it left behind.
#include "dosbox_session.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <strings.h>

namespace fs = std::filesystem;

extern char** environ;

namespace {
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

DosboxSession::DosboxSession() : drive_(folder_.path() / "c") { fs::create_directories(drive_); }

void DosboxSession::add_copy(const fs::path& from, const std::string& dos_name) {
    // A failed assertion returns from this function only: the test is marked as failed, but its
    // caller goes on.
    ASSERT_TRUE(fs::exists(from)) << from << " has not been built";
    fs::copy_file(from, drive_ / dos_name, fs::copy_options::overwrite_existing);
}

void DosboxSession::add_text(const std::string& dos_name, const std::string& bytes) {
    std::ofstream(drive_ / dos_name, std::ios::binary) << bytes;
}

std::string DosboxSession::add_launcher(const fs::path& launcher) {
    const std::string name = launcher.filename().string();
    add_copy(launcher, name);
    add_text("KEY.TXT", "x");
    return name + " < KEY.TXT > OUT.TXT";
}

int DosboxSession::run(const std::vector<std::string>& command_lines, int timeout_seconds,
                       const std::vector<std::string>& options) {
    last_commands_ = command_lines;
    std::vector<std::string> args = {"sh",
                                     DOSBOX_RUN_SCRIPT,
                                     "-H",
                                     "-t",
                                     std::to_string(timeout_seconds),
                                     "-l",
                                     (root() / "dosbox.log").string()};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(drive_.string());
    args.insert(args.end(), command_lines.begin(), command_lines.end());

    // These pointers lead into the strings of args, so args must not change until the child is
    // started.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, "sh", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait, which then starts again.
    while (waitpid(pid, &status, 0) < 0) {
    }
    last_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child ended by a signal has no exit status and gives -1, as does one that could not be
    // started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<std::string> DosboxSession::read(const std::string& dos_name) const {
    for (const fs::directory_entry& entry : fs::directory_iterator(drive_)) {
        if (strcasecmp(entry.path().filename().c_str(), dos_name.c_str()) == 0) return slurp(entry.path());
    }
    return std::nullopt;
}

std::string DosboxSession::describe() const {
    std::ostringstream text;
    text << "DOSBox session in " << root() << ", " << last_seconds_ << " s:\n";
    for (const std::string& line : last_commands_) text << "  C:\\> " << line << "\n";
    text << "files on drive C:";
    for (const fs::directory_entry& entry : fs::directory_iterator(drive_))
        text << " " << entry.path().filename().string() << " (" << entry.file_size() << ")";
    text << "\nDOSBox's messages:\n" << slurp(root() / "dosbox.log");
    return text.str();
}
