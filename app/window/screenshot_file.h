// The window's screenshot files.
#pragma once
#include <filesystem>
#include <string>

#include "app/window/pictures_folder.h"
#include "platform/host/devices/video_frame.h"

// Writes `frame` as pilmo_NNNN.png in `folder`, under the first number whose
// name is free, so that no file is ever overwritten. Returns the line to
// print: the file's name, or what went wrong.
std::string save_screenshot(const std::filesystem::path& folder, const VideoFrame& frame);

// As save_screenshot into `current`; where no file may be made there (no
// permission, a read-only filesystem: an installed program started in
// /usr, say), into the user's pictures folder, and the line says why.
std::string save_screenshot_here(const std::filesystem::path& current, const UserFolders& user,
                                 const VideoFrame& frame);
