#pragma once
#include <filesystem>
#include <string>

#include "platform/host/devices/video_frame.h"

// A frame as an RGB PNG at its own size (320x200, 320x400 or 640x400),
// the DAC's 6-bit colours scaled to 8 bits. Returns what went wrong, as a
// line naming the file, or nothing.
std::string write_png(const std::filesystem::path& path, const VideoFrame& frame);
