// SHA-256: the message fed in pieces, padded and hashed in whole blocks.
#include "sha256.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "sha256_rounds.h"

namespace {
constexpr std::array<uint32_t, 8> initial_state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
}  // namespace

Sha256::Sha256(bool use_cpu_instructions)
    : compress_(use_cpu_instructions && cpu_has_sha_instructions() ? sha256_blocks_cpu : sha256_blocks_portable),
      state_(initial_state) {}

void Sha256::add(const uint8_t* data, size_t size) {
    total_bytes_ += size;
    if (block_used_ > 0) {
        size_t n = std::min(size, block_.size() - block_used_);
        std::memcpy(block_.data() + block_used_, data, n);
        block_used_ += n;
        data += n;
        size -= n;
        if (block_used_ < block_.size()) return;
        compress_(state_.data(), block_.data(), 1);
        block_used_ = 0;
    }
    size_t whole = size / block_.size();
    if (whole > 0) compress_(state_.data(), data, whole);
    data += whole * block_.size();
    size -= whole * block_.size();
    std::memcpy(block_.data(), data, size);
    block_used_ = size;
}

Sha256::Digest Sha256::finish() {
    // A one bit, zeros up to 8 bytes before a block's end, the length in bits.
    uint64_t bits = total_bytes_ * 8;
    const uint8_t one = 0x80, zero = 0;
    add(&one, 1);
    while (block_used_ != 56) add(&zero, 1);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    add(length, 8);
    Digest out;
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 4; ++k) out[4 * i + k] = static_cast<uint8_t>(state_[i] >> (24 - 8 * k));
    return out;
}

std::string Sha256::hex(const Digest& digest) {
    std::string out;
    char two[3];
    for (uint8_t b : digest) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}
