// Errors found in a song source, each with its file name and line.
#pragma once

#include <string>
#include <vector>

namespace modc {

struct Diagnostic {
    std::string file;
    int line = 0;  // 0 when the error concerns the whole file
    std::string message;
    std::string text() const;  // "file:line: error: message"
};

using Diagnostics = std::vector<Diagnostic>;

}  // namespace modc
