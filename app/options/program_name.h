// The name a host program says its lines under: the one it was started by
// (pilmo-drask once installed, launcher in the build's folder).
#pragma once
#include <string>

// Taken from argv[0] once, as the options are read; `otherwise` where it
// names nothing.
void take_program_name(const char* argv0, const char* otherwise);
// Empty until then.
const std::string& program_name();
