// The window's screenshot files.
#pragma once
#include <filesystem>
#include <string>

#include "platform/host/devices/video_frame.h"

// Writes `frame` as pilmo_NNNN.png in `folder`, under the first number whose
// name is free, so that no file is ever overwritten. Returns the line to
// print: the file's name, or what went wrong.
std::string save_screenshot(const std::filesystem::path& folder, const VideoFrame& frame);
