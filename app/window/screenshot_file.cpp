// The window's screenshots: the first free pilmo_NNNN.png, written by the PNG
// writer, in the current folder or else the pictures folder.
#include "screenshot_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/recorder/png_writer.h"

namespace {
constexpr int most_screenshots = 9999;

struct Written {
    std::string line;
    int error = 0;  // errno where the first name could not be claimed
};

Written write_screenshot(const std::filesystem::path& folder, const VideoFrame& frame) {
    if (frame.pixels.empty()) return {"screenshot: no picture yet"};
    for (int n = 1; n <= most_screenshots; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "pilmo_%04d.png", n);
        std::filesystem::path path = folder / name;
        // Created only if it does not exist: the name is ours before the picture goes in.
        std::FILE* claim = std::fopen(path.c_str(), "wbx");
        if (!claim) {
            if (errno == EEXIST) continue;
            int error = errno;
            return {"screenshot: cannot write " + path.string() + ": " + std::strerror(error), error};
        }
        std::fclose(claim);
        std::string error = write_png(path, frame);
        if (!error.empty()) {
            std::filesystem::remove(path);
            return {"screenshot: " + error};
        }
        return {"screenshot: " + path.string()};
    }
    return {"screenshot: " + folder.string() + " holds pilmo_0001.png to pilmo_9999.png already"};
}
}  // namespace

std::string save_screenshot(const std::filesystem::path& folder, const VideoFrame& frame) {
    return write_screenshot(folder, frame).line;
}

std::string save_screenshot_here(const std::filesystem::path& current, const UserFolders& user,
                                 const VideoFrame& frame) {
    Written here = write_screenshot(current, frame);
    if (here.error != EACCES && here.error != EPERM && here.error != EROFS) return here.line;
    std::filesystem::path pictures = pictures_folder(user);
    if (pictures.empty() || pictures == current) return here.line;
    Written there = write_screenshot(pictures, frame);
    if (there.error != 0) return here.line + "; " + there.line.substr(std::strlen("screenshot: "));
    return there.line + " (" + current.string() + " cannot be written: " + std::strerror(here.error) + ")";
}
