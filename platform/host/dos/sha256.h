// SHA-256, fed in pieces, through OpenSSL's libcrypto (which uses the
// processor's SHA instructions where it has them): how the host tells its
// own program images from any other file of the same name, and how a
// recording names its sound and pictures. The web page takes its digests
// with the browser's SHA-256 and builds without this hashing; it keeps the
// digest's type and how one is written down.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct evp_md_ctx_st;

class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();
    ~Sha256();
    // A copy goes on from where the original was: a digest so far, while
    // the original goes on taking bytes.
    Sha256(const Sha256& other);
    Sha256& operator=(const Sha256&) = delete;

    void add(const uint8_t* data, size_t size);
    Digest finish();  // once; the object is spent afterwards

    // A digest as it is written down: 64 lower-case hex digits.
    static std::string hex(const Digest& digest) {
        std::string out;
        char two[3];
        for (uint8_t b : digest) {
            std::snprintf(two, sizeof two, "%02x", b);
            out += two;
        }
        return out;
    }

private:
    evp_md_ctx_st* context_;
};
