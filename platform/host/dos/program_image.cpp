// Whether a file of the folder is the image of a linked-in program.
#include "program_image.h"

#include <vector>

#include "regular_file.h"

bool holds_image(const std::filesystem::path& path, const ProgramImage& image) {
    OpenedFile opened = open_regular_file(path);
    // A file of another size is not read at all.
    if (!opened.file || opened.bytes != image.file_bytes) return false;
    Sha256 hash;
    std::vector<uint8_t> piece(64 * 1024);
    uint64_t read = 0;
    for (size_t n; (n = std::fread(piece.data(), 1, piece.size(), opened.file.get())) > 0;) {
        hash.add(piece.data(), n);
        read += n;
    }
    bool failed = std::ferror(opened.file.get()) != 0;
    return !failed && read == image.file_bytes && hash.finish() == image.file_sha256;
}
