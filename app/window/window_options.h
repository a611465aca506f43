// What the window launcher's command line asks for, and its reading.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

struct WindowOptions {
    std::filesystem::path folder;     // where the launcher runs; empty: chosen as launcher_folder says
    std::filesystem::path module;     // played in place of the folder's NOT_A_.MOD; empty: that one
    uint16_t card_base_port = 0x240;  // 0: no sound card
    int volume_percent = 100;
    bool mute = false;  // no sound device at all
    bool fullscreen = false;
    int width = 960;  // the window's size at the start
    int height = 720;
};

// Reading the command line ends in a run, or in text to print and a status:
// the usage or version on standard output with 0, one line on standard
// error with 2 for a mistake.
struct OptionsOutcome {
    bool run = true;
    int status = 0;
    std::string text;
};

OptionsOutcome parse_window_options(int argc, char** argv, WindowOptions& options);
