// What the music tests in DOSBox share: where the launcher, the stand-in
// intros and the songs are, and the player's timer period.
#pragma once
#include <filesystem>

#include "platform/chips/pit.h"
#include "tests/support/dos_programs/pit_position.h"

namespace player_runs {

inline const std::filesystem::path images = DOS_IMAGE_DIR;  // LAUNCHER.COM and the intro's song
inline const std::filesystem::path programs = DOS_PLAYER_PROGRAM_DIR;
inline const std::filesystem::path modules = DOS_PLAYER_MODULE_DIR;

// The player's timer period in clocks of the PIT: about 1000 interrupts a second.
constexpr unsigned period_clocks = pit_period_clocks;
constexpr double microseconds(double clocks) { return clocks * 1e6 / pit::input_hz; }
constexpr double period_ms = microseconds(period_clocks) / 1000;

}  // namespace player_runs
