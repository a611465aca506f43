// Writes the loader's seed corpus into the folder given: one small module
// of each layout, and the edges the loader decides on.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "module_builder.h"

namespace {
// Truncates an existing file, so a second run replaces the seeds instead of adding to them.
void write(const std::filesystem::path& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Sample 1 loops within its 40 words. Sample 3 breaks the limits: its loop ends at 20 + 30 = 50 of
// 25 words, and its volume of 70 exceeds the format's 64.
ModuleBuilder song_with_samples(ModuleBuilder b) {
    b.song(3, 0).orders({0, 1, 0});
    b.sample(1, {.words = 40, .finetune_byte = 0x03, .volume = 64, .loop_start = 8, .loop_length = 24});
    b.sample(2, {.words = 2, .volume = 30});
    b.sample(3, {.words = 25, .finetune_byte = 0x1F, .volume = 70, .loop_start = 20, .loop_length = 30});
    return b;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    for (const char* signature : {"M.K.", "FLT4", "6CHN", "8CHN", "OCTA"}) {
        std::string name = std::string("layout_") + signature;
        for (char& c : name)
            if (c == '.') c = '_';
        write(folder, name + ".mod", song_with_samples(ModuleBuilder::with_signature(signature)).bytes());
    }
    write(folder, "layout_15_samples.mod", song_with_samples(ModuleBuilder::without_signature()).bytes());

    std::vector<uint8_t> cut = song_with_samples(ModuleBuilder::with_signature("M.K.")).bytes();
    // 1084 bytes are the header of a 31-sample module and 1024 one four-channel pattern: 64 rows
    // of 4 notes, 4 bytes each.
    cut.resize(1084 + 1024 + 30);
    write(folder, "cut_in_a_sample.mod", cut);
    // Shortens the same bytes again, now ending before the signature at offset 1080.
    cut.resize(700);
    write(folder, "cut_in_the_header.mod", cut);
    write(folder, "empty.mod", {});

    // Header claims the patterns and samples do not back up.
    ModuleBuilder claims = ModuleBuilder::with_signature("M.K.");
    // Pattern 255 implies 256 patterns, or 262144 bytes at four channels, yet only 64 bytes follow
    // the header.
    claims.orders({255});
    // 40000 words are 80000 bytes, more than 16 bits can count; the 32767 words below make 65534
    // bytes, just under that limit.
    claims.sample(1, {.words = 40000, .loop_start = 0xFFFF, .loop_length = 0xFFFF});
    for (int n = 2; n <= 31; ++n) claims.sample(n, {.words = 32767});
    std::vector<uint8_t> header = claims.bytes();
    header.resize(1084 + 64);
    write(folder, "claims_more_than_it_holds.mod", header);

    ModuleBuilder loops = ModuleBuilder::without_signature();
    loops.song(0, 255).orders({2, 0, 1});
    // This loop starts beyond the sample's 10 words; the next one starts inside and runs out, 2 +
    // 9 against 3.
    loops.sample(1, {.words = 10, .loop_start = 30, .loop_length = 4});
    loops.sample(2, {.words = 3, .loop_start = 2, .loop_length = 9});
    write(folder, "loops_past_the_end.mod", loops.bytes());
    return 0;
}
