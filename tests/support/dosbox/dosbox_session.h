// One DOSBox session for a test: a fresh folder that becomes drive C, the
// files the test puts there, the command lines run through
// tools/dosbox/run.sh, and the files the programs leave behind.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder/temp_folder.h"

class DosboxSession {
public:
    DosboxSession();
    DosboxSession(const DosboxSession&) = delete;
    DosboxSession& operator=(const DosboxSession&) = delete;

    // Copies a file of the build into drive C under a DOS name.
    void add_copy(const std::filesystem::path& from, const std::string& dos_name);
    void add_text(const std::string& dos_name, const std::string& bytes);
    // A launcher under its own file name, and KEY.TXT, the key for its
    // closing message (one from the keyboard never comes headless). Returns
    // the command line that runs it with that key, its output into OUT.TXT.
    std::string add_launcher(const std::filesystem::path& launcher);

    // Runs the command lines in order in one headless DOSBox and returns
    // run.sh's status: 0 when DOSBox ended by itself, 124 when it was ended
    // after timeout_seconds. Extra run.sh options come first.
    int run(const std::vector<std::string>& command_lines, int timeout_seconds,
            const std::vector<std::string>& options = {});

    // A file on drive C, found whatever the case of its name.
    std::optional<std::string> read(const std::string& dos_name) const;

    // For failure messages: the commands, the files on drive C, DOSBox's messages.
    std::string describe() const;

    const std::filesystem::path& root() const { return folder_.path(); }

private:
    TempFolder folder_{"dosbox"};  // holds drive C and DOSBox's log
    std::filesystem::path drive_;  // drive C
    std::vector<std::string> last_commands_;
    double last_seconds_ = 0;
};
