// SHA-256 through libcrypto's digest interface. A failure there (out of
// memory) is no digest at all: the process ends rather than name a file or
// a recording wrongly.
#include "sha256.h"

#include <openssl/evp.h>

#include <cstdlib>

namespace {
EVP_MD_CTX* checked(EVP_MD_CTX* context) {
    if (!context) std::abort();
    return context;
}
void check(int ok) {
    if (ok != 1) std::abort();
}
}  // namespace

Sha256::Sha256() : context_(checked(EVP_MD_CTX_new())) {
    check(EVP_DigestInit_ex(context_, EVP_sha256(), nullptr));
}

Sha256::Sha256(const Sha256& other) : context_(checked(EVP_MD_CTX_new())) {
    check(EVP_MD_CTX_copy_ex(context_, other.context_));
}

Sha256::~Sha256() { EVP_MD_CTX_free(context_); }

void Sha256::add(const uint8_t* data, size_t size) {
    if (size > 0) check(EVP_DigestUpdate(context_, data, size));
}

Sha256::Digest Sha256::finish() {
    Digest out{};
    unsigned int length = 0;
    check(EVP_DigestFinal_ex(context_, out.data(), &length));
    if (length != out.size()) std::abort();
    return out;
}
