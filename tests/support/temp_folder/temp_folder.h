#pragma once
// A test's own folder under the system's temporary folder: named after the
// process and the running test, so that tests run side by side never share
// one; empty at the start, and removed at the end unless the test failed,
// when it is left for a look.
#include <filesystem>
#include <string>

class TempFolder {
public:
    // kind-<process id>-<suite>.<test>, or kind-<process id> outside a test.
    explicit TempFolder(const std::string& kind = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
