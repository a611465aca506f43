// A folder of one's own under the system's temporary folder, for a tool's or
// a test's run: a name nothing else holds (the prefix, then six characters
// mkdtemp picks), empty at the start, and removed with all it holds at the
// end unless kept for a look.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix) {
        std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(name.data()))
            throw std::filesystem::filesystem_error("cannot make a temporary folder", name,
                                                    std::error_code(errno, std::generic_category()));
        path_ = name;
    }
    ~TemporaryFolder() {
        if (kept_) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Left in place at the end, with what it holds.
    void keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    bool kept_ = false;
};
