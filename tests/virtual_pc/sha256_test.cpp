// The digest the host tells its own program images by and names recordings
// with: the standard's examples, the lengths where the padding takes a block
// more, the same bytes fed in any pieces, and a copy taken on the way, as
// the recording's files take their digests so far.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/host/dos/sha256.h"
#include "tools/support/xorshift.h"

namespace {

std::string digest_of(const std::string& text) {
    Sha256 h;
    h.add(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return Sha256::hex(h.finish());
}

struct Known {
    const char* name;
    std::string text;
    const char* digest;
};

TEST(Sha256, GivesTheKnownDigests) {
    const std::string two_blocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    const Known cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"448 bits", two_blocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // The length fits after the one bit up to 55 bytes of a block; from 56 a block more follows.
        {"55 bytes", std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"56 bytes", std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {"63 bytes", std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {"64 bytes", std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {"65 bytes", std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {"a million", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Known& c : cases) EXPECT_EQ(digest_of(c.text), c.digest) << c.name;
}

// The frames' and the sound's digests so far are taken from copies while
// their files go on: a copy finishes with what it had, the original goes on.
TEST(Sha256, ACopyFinishesWhereItWasTakenAndTheOriginalGoesOn) {
    std::string text(100000, 0);
    Xorshift32 random(7);
    for (char& c : text) c = static_cast<char>(random.next() >> 24);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    Sha256 original;
    size_t fed = 0;
    for (size_t at : {size_t{0}, size_t{64}, size_t{4096} + 13, size_t{70000}, text.size()}) {
        original.add(bytes + fed, at - fed);
        fed = at;
        Sha256 so_far(original);
        EXPECT_EQ(Sha256::hex(so_far.finish()), digest_of(text.substr(0, at))) << at;
    }
    EXPECT_EQ(Sha256::hex(original.finish()), digest_of(text));
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += static_cast<char>(i * 7);
    const std::string whole = digest_of(text);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        for (size_t second = cut; second <= std::min(text.size(), cut + 130); second += 65) {
            Sha256 h;
            h.add(bytes, cut);
            h.add(bytes + cut, 0);
            h.add(bytes + cut, second - cut);
            h.add(bytes + second, text.size() - second);
            EXPECT_EQ(Sha256::hex(h.finish()), whole) << "cuts at " << cut << " and " << second;
        }
    }
}

}  // namespace
