#pragma once
// A program linked into the host executable, and how exec knows the file of
// the folder that stands for it.
#include <cstdint>
#include <filesystem>

#include "sha256.h"

using ProgramMain = void (*)();

// A program linked into the host executable, and the file of the program's
// folder that stands for it. Exec runs `main` only when the folder holds
// that very file, checked by its size and SHA-256; the file itself is never
// mapped or run.
struct ProgramImage {
    const char* name;  // the DOS name exec knows it by
    ProgramMain main;
    uint16_t paragraphs;  // the memory it needs from its own segment on
    uint64_t file_bytes;
    Sha256::Digest file_sha256;
};

// Whether `path` is a regular file with the image's size and digest: opened
// once, without waiting on whatever the name leads to, and read from there.
bool holds_image(const std::filesystem::path& path, const ProgramImage& image);
