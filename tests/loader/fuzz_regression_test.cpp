// Every seed of the loader's fuzzer and every input it ever found, through
// the same checks the fuzzer applies: with all of DOS's memory, and with as
// little as the fuzzer's low-memory runs leave, where the pattern block or
// the staging buffer cannot be had.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "loader_check.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The ways a load ends: loaded, short of memory for the pattern block, or
// for the staging buffer after it.
enum Ending : unsigned { loaded = 1, no_pattern_block = 2, no_staging_buffer = 4 };

struct MemoryCase {
    const char* name;
    uint32_t free_paragraphs;
    unsigned endings;  // those that some input must reach
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

class LoaderFuzzInputs : public testing::TestWithParam<MemoryCase> {};

TEST_P(LoaderFuzzInputs, KeepEveryRuleOfALoadAndReachItsEndings) {
    size_t checked = 0;
    unsigned endings = 0;
    for (const char* folder : {FUZZ_CORPUS_DIR, FUZZ_REGRESSIONS_DIR}) {
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || name.front() == '.' || entry.path().extension() == ".md") continue;
            LoadOutcome outcome;
            EXPECT_EQ(load_and_check(read_all(entry.path()), GetParam().free_paragraphs, &outcome), "") << name;
            endings |= outcome.load_error == 0 ? loaded
                       : outcome.pattern_block ? no_staging_buffer
                                               : no_pattern_block;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0u);
    EXPECT_EQ(endings & GetParam().endings, GetParam().endings) << "endings reached: " << endings;
}

constexpr uint32_t kb = 1024 / 16;  // paragraphs
INSTANTIATE_TEST_SUITE_P(
    Memory, LoaderFuzzInputs,
    testing::Values(MemoryCase{"All", all_dos_memory, loaded}, MemoryCase{"None", 0, no_pattern_block},
                    MemoryCase{"Free48KB", 48 * kb, no_pattern_block | no_staging_buffer},
                    MemoryCase{"Free100KB", 100 * kb, loaded | no_pattern_block | no_staging_buffer},
                    MemoryCase{"Free140KB", 140 * kb, loaded | no_pattern_block}),
    [](const testing::TestParamInfo<MemoryCase>& i) { return std::string(i.param.name); });

}  // namespace
