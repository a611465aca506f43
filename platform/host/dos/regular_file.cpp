// Opening a file of the folder to read, refusing anything but a regular
// file and never waiting on one.
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

OpenedFile open_regular_file(const std::filesystem::path& path) {
    OpenedFile opened;
    // Without O_NONBLOCK a FIFO's open waits for a writer; O_NOCTTY keeps a
    // terminal from becoming the process's.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        opened.error = errno;
        return opened;
    }
    struct stat info {};
    errno = 0;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        opened.error = errno;
        opened.not_regular = opened.error == 0;
        close(fd);
        return opened;
    }
    // Reads of a regular file wait for the disk as before.
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        opened.error = errno;
        close(fd);
        return opened;
    }
    opened.file.reset(file);
    opened.bytes = static_cast<uint64_t>(info.st_size);
    return opened;
}
