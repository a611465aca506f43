#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// SHA-256, fed in pieces: how the host tells its own program images from
// any other file of the same name.
class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();
    void add(const uint8_t* data, size_t size);
    Digest finish();  // once; the object is spent afterwards

private:
    void compress(const uint8_t* block);

    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> block_{};
    size_t block_used_ = 0;
    uint64_t total_bytes_ = 0;
};
