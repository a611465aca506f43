// Standard output and standard error written and flushed with every result checked.
#include "standard_output.h"

#include <cerrno>
#include <cstring>

namespace {
// Flushes `stream`; false if anything written to it so far did not get
// there, with the reason in `error` where this flush saw it (0 if an earlier
// one did).
bool flushed(std::FILE* stream, int& error) {
    errno = 0;
    bool flush_failed = std::fflush(stream) != 0;
    error = flush_failed ? errno : 0;
    return !flush_failed && !std::ferror(stream);
}

void say_failed(std::FILE* stream, int error, const char* program) {
    std::FILE* other = stream == stdout ? stderr : stdout;
    std::fprintf(other, "%s: cannot write to standard %s%s%s\n", program, stream == stdout ? "output" : "error",
                 error ? ": " : "", error ? std::strerror(error) : "");
    std::fflush(other);
}
}  // namespace

bool say(std::FILE* stream, const std::string& text, const char* program) {
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    int error = errno;
    if (written && flushed(stream, error)) return true;
    say_failed(stream, error, program);
    return false;
}

bool standard_output_ok(const char* program) {
    int error = 0;
    if (flushed(stdout, error)) return true;
    say_failed(stdout, error, program);
    return false;
}
