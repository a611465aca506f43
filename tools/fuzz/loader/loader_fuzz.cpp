// libFuzzer target: any bytes as the module file. LOADER_FUZZ_FREE_KB, when
// set, is all the memory DOS offers the loader, so that its allocations fail.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "loader_check.h"

namespace {
uint32_t free_paragraphs = all_dos_memory;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* kb = std::getenv("LOADER_FUZZ_FREE_KB")) {
        char* end = nullptr;
        unsigned long value = std::strtoul(kb, &end, 10);
        if (*kb == 0 || *end != 0 || value > 640) {
            std::fprintf(stderr, "LOADER_FUZZ_FREE_KB takes a number of KB, 0 to 640, not '%s'\n", kb);
            std::exit(2);
        }
        free_paragraphs = static_cast<uint32_t>(value * 1024 / 16);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string broken = load_and_check(std::vector<uint8_t>(data, data + size), free_paragraphs);
    if (!broken.empty()) {
        std::fprintf(stderr, "loader rule broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
