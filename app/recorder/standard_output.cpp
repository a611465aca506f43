#include "standard_output.h"

#include <cerrno>
#include <cstring>

namespace {
bool flushed(std::FILE* stream, int& error) {
    errno = 0;
    bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
    error = errno ? errno : EIO;
    return ok;
}

void say_failed(std::FILE* stream, int error, const char* program) {
    std::FILE* other = stream == stdout ? stderr : stdout;
    std::fprintf(other, "%s: cannot write to standard %s: %s\n", program, stream == stdout ? "output" : "error",
                 std::strerror(error));
    std::fflush(other);
}
}  // namespace

bool say(std::FILE* stream, const std::string& text, const char* program) {
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    int error = errno;
    if (written && flushed(stream, error)) return true;
    say_failed(stream, error ? error : EIO, program);
    return false;
}

bool standard_output_ok(const char* program) {
    int error = 0;
    if (flushed(stdout, error)) return true;
    say_failed(stdout, error, program);
    return false;
}
