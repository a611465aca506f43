/*
 * Decides whether a file is the one an image was registered for, comparing the size before hashing
 * the contents. A file that cannot be opened or read to its end does not match.
 */
#include "program_image.h"

#include <cstdio>
#include <vector>

bool holds_image(const std::filesystem::path& path, const ProgramImage& image) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    uint64_t size = std::filesystem::file_size(path, ec);
    if (ec || size != image.file_bytes) return false;  // a file of another size is not read at all
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    Sha256 hash;
    std::vector<uint8_t> piece(64 * 1024);
    uint64_t read = 0;
    for (size_t n; (n = std::fread(piece.data(), 1, piece.size(), f)) > 0;) {
        hash.add(piece.data(), n);
        read += n;
    }
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    // The bytes are counted again, as the file may have changed length since its size was taken.
    return !failed && read == image.file_bytes && hash.finish() == image.file_sha256;
}
