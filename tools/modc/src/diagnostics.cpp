// An error's one-line form, and the log's errors in the order of their lines.
#include "diagnostics.h"

#include <algorithm>

namespace modc {

std::string Diagnostic::text() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line);
    return s + ": error: " + message;
}

Diagnostics ErrorLog::by_line() {
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    return std::move(errors_);
}

}  // namespace modc
