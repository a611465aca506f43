#pragma once
// SHA-256, fed in pieces: how the host tells its own program images from
// any other file of the same name, and how a recording names its sound and
// pictures. Whole blocks are hashed straight from the input, with the
// processor's SHA instructions where it has them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    // use_cpu_instructions false: the portable rounds even where the
    // processor has its own (for comparing the two).
    explicit Sha256(bool use_cpu_instructions = true);
    void add(const uint8_t* data, size_t size);
    Digest finish();  // once; the object is spent afterwards
    // A digest as it is written down: 64 lower-case hex digits.
    static std::string hex(const Digest& digest);

    // Whether this processor has the SHA instructions the hashing uses.
    static bool cpu_has_sha_instructions();

    using CompressBlocks = void (*)(uint32_t* state, const uint8_t* blocks, size_t count);

private:
    CompressBlocks compress_;
    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> block_{};
    size_t block_used_ = 0;
    uint64_t total_bytes_ = 0;
};
