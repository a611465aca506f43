// The web page's build of the program-image check: the page links its
// programs in and hands them to DOS as built-in programs, so no file of its
// folder stands for a linked-in image, and it has no SHA-256 of its own to
// check one with (it takes the browser's).
#include "program_image.h"

bool holds_image(const std::filesystem::path&, const ProgramImage&) { return false; }
