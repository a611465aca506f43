// libFuzzer target: any bytes as the module file.
#include <cstdio>
#include <cstdlib>

#include "loader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string broken = load_and_check(std::vector<uint8_t>(data, data + size));
    if (!broken.empty()) {
        std::fprintf(stderr, "loader rule broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
