#pragma once
// What the tests of the recorder run as a program share: a fixture that
// runs it into a folder of the test's own, and its files read back
// (recorded_files.h).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "recorded_files.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace recorder_test {
class RecorderRun : public ::testing::Test {
protected:
    TempFolder folder{"recorder"};
    const fs::path base = folder.path();

    // Runs the recorder into base/name with `options`; returns its exit status.
    int record(const std::string& name, const std::string& options) {
        std::string command = std::string(RECORDER_PATH) + " --quiet --out " + (base / name).string() + " " +
                              options + " > " + (base / (name + ".log")).string() + " 2>&1";
        fs::create_directories(base);
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};
}  // namespace recorder_test
