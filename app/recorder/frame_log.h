#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frame_records.h"
#include "output_file.h"
#include "platform/host/dos/sha256.h"

// Every displayed frame, raw, into frames.raw and into a SHA-256 of the
// bytes that file holds. Without a file there is no digest either: hashing
// every frame would be most of a run that asked for no frames.
class FrameLog {
public:
    // No path: the frames are only counted through.
    explicit FrameLog(const std::filesystem::path& path = {});

    void add(const VideoFrame& frame, Nanoseconds time);
    bool close();  // false if the file failed; error() says why
    bool ok() const { return !file_ || file_->ok(); }
    std::string error() const { return file_ ? file_->error() : std::string(); }
    // The digest of every byte so far, the file header included; none without a file.
    std::optional<Sha256::Digest> sha256() const;
    uint64_t repeats() const { return records_.repeats(); }

private:
    void write(const void* data, size_t bytes);

    std::unique_ptr<OutputFile> file_;
    Sha256 hash_;
    FrameRecords records_;
};
