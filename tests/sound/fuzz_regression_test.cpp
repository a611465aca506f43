// Every seed of the loader's fuzzer and every input it ever found, through
// the same checks the fuzzer applies.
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

TEST(LoaderFuzzInputs, KeepEveryRuleOfALoad) {
    size_t checked = 0;
    for (const char* folder : {FUZZ_CORPUS_DIR, FUZZ_REGRESSIONS_DIR}) {
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
            EXPECT_EQ(load_and_check(read_all(entry.path())), "") << entry.path().filename();
            ++checked;
        }
    }
    EXPECT_GT(checked, 0u);
}

}  // namespace
