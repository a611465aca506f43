// Every displayed frame, raw, into frames.raw and into a SHA-256 of the
// bytes that file holds.
#pragma once
#include <filesystem>
#include <string>

#include "frame_records.h"
#include "output_file.h"
#include "platform/host/dos/sha256.h"

class FrameLog {
public:
    explicit FrameLog(const std::filesystem::path& path);

    void add(const VideoFrame& frame, Nanoseconds time);
    bool close() { return file_.close(); }  // false if the file failed; error() says why
    bool ok() const { return file_.ok(); }
    const std::string& error() const { return file_.error(); }
    // The digest of every byte so far, the file header included.
    Sha256::Digest sha256() const { return Sha256(hash_).finish(); }

private:
    void write(const uint8_t* data, size_t bytes);

    OutputFile file_;
    Sha256 hash_;
    FrameRecords records_;
};
