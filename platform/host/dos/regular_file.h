#pragma once
// Opening a file of the folder to read it: opened first, then what was opened
// is looked at, so that a name swapped for a FIFO, a device or a folder after
// any earlier look is refused, and never waited on.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

struct OpenedFile {
    FileHandle file;           // null if it did not open or is no regular file
    uint64_t bytes = 0;        // its size, as the open file has it
    int error = 0;             // errno of an open that failed
    bool not_regular = false;  // it opened, and is no regular file
};

// Opens `path` for reading without waiting on it (a FIFO without a writer,
// a device): only a regular file comes back open.
OpenedFile open_regular_file(const std::filesystem::path& path);
