// The window's screenshots: the first free pilmo_NNNN.png, written by the PNG writer.
#include "screenshot_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/recorder/png_writer.h"

namespace {
constexpr int most_screenshots = 9999;
}

std::string save_screenshot(const std::filesystem::path& folder, const VideoFrame& frame) {
    if (frame.pixels.empty()) return "screenshot: no picture yet";
    for (int n = 1; n <= most_screenshots; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "pilmo_%04d.png", n);
        std::filesystem::path path = folder / name;
        // Created only if it does not exist: the name is ours before the picture goes in.
        std::FILE* claim = std::fopen(path.c_str(), "wbx");
        if (!claim) {
            if (errno == EEXIST) continue;
            return "screenshot: cannot write " + path.string() + ": " + std::strerror(errno);
        }
        std::fclose(claim);
        std::string error = write_png(path, frame);
        if (!error.empty()) {
            std::filesystem::remove(path);
            return "screenshot: " + error;
        }
        return "screenshot: " + path.string();
    }
    return "screenshot: " + folder.string() + " holds pilmo_0001.png to pilmo_9999.png already";
}
