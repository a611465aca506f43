// PNG files through libpng, compressed: a frame of the machine (the
// recorder's --png, the window's screenshots) and any 8-bit RGB picture
// (the art tools' previews). Both return what went wrong, as a line naming
// the file, or nothing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/host/devices/video_frame.h"

// A frame as an RGB PNG at its own size (320x200, 320x400 or 640x400),
// the DAC's 6-bit colours scaled to 8 bits.
std::string write_png(const std::filesystem::path& path, const VideoFrame& frame);

// width x height pixels of red, green, blue, row by row.
std::string write_rgb_png(const std::filesystem::path& path, int width, int height, const uint8_t* rgb);
