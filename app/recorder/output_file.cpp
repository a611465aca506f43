// A file written with every write, flush and close checked; the first failure kept.
#include "output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

OutputFile::OutputFile(std::filesystem::path path) : path_(std::move(path)) {
    // A FIFO in the file's place would hold the open until something reads
    // it: without a reader it fails at once instead.
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        fail(errno);
        return;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        fail(errno);
        ::close(fd);
    }
}

OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
}

void OutputFile::fail(int error_number) {
    if (error_.empty()) error_ = "cannot write " + path_.string() + ": " + std::strerror(error_number);
}

void OutputFile::write(const void* data, size_t bytes) {
    if (!file_ || !ok() || bytes == 0) return;
    // Cleared so that an older error is not reported; EIO stands in when the call sets none.
    errno = 0;
    if (std::fwrite(data, 1, bytes, file_) != bytes) fail(errno ? errno : EIO);
}

void OutputFile::write_at(uint64_t offset, const void* data, size_t bytes) {
    if (!file_ || !ok()) return;
    errno = 0;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return fail(errno ? errno : EIO);
    write(data, bytes);
    // Back to the end, so the next write() appends.
    if (ok() && std::fseek(file_, 0, SEEK_END) != 0) fail(errno ? errno : EIO);
}

bool OutputFile::close() {
    if (!file_) return ok();
    errno = 0;
    if (std::fflush(file_) != 0) fail(errno ? errno : EIO);
    errno = 0;
    if (std::fclose(file_) != 0) fail(errno ? errno : EIO);
    // fclose() ends the stream even when it fails, so the destructor must not close it again.
    file_ = nullptr;
    return ok();
}
