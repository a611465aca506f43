// The checked files the recorder writes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// One file the recorder writes, with every write, flush and close checked.
// The first failure is kept as a line naming the file; later writes are
// dropped, and close() reports it.
class OutputFile {
public:
    explicit OutputFile(std::filesystem::path path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }  // "cannot write PATH: reason"
    const std::filesystem::path& path() const { return path_; }

    void write(const void* data, size_t bytes);
    void write_at(uint64_t offset, const void* data, size_t bytes);  // then back to the end
    // Flushes and closes; false (with error()) if anything failed on the way.
    bool close();

private:
    void fail(int error_number);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::string error_;
};
