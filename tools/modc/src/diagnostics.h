// Errors found in a song source, each with its file name and line, and the
// log the parser gathers them in.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace modc {

struct Diagnostic {
    std::string file;
    int line = 0;  // 0 when the error concerns the whole file
    std::string message;
    std::string text() const;  // "file:line: error: message"
};

using Diagnostics = std::vector<Diagnostic>;

// The errors of one source as it is read, and the line being read.
class ErrorLog {
public:
    explicit ErrorLog(std::string file) : file_(std::move(file)) {}

    void set_line(int line) { line_ = line; }
    int line() const { return line_; }

    // An error on the line being read, or on another.
    void add(std::string message) { add(line_, std::move(message)); }
    void add(int line, std::string message) { errors_.push_back({file_, line, std::move(message)}); }
    bool empty() const { return errors_.empty(); }

    // The errors by line; those of one line in the order they were found.
    Diagnostics by_line();

private:
    std::string file_;
    int line_ = 0;
    Diagnostics errors_;
};

}  // namespace modc
