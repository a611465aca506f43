// What the recorder's command line asks for, and its reading.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "final_key.h"

struct RecorderOptions {
    std::filesystem::path folder;             // where the launcher runs; empty: the recorder's own
    std::filesystem::path out = "recording";  // where the recording goes
    std::filesystem::path native_intro;       // a stand-in run as native code; empty: the built-in intro
    std::filesystem::path module;             // played in place of the folder's module; empty: that one
    double length_seconds = 0;                // of `module`'s song to play; 0: to its end
    std::optional<uint64_t> loops;            // returns of `module`'s song to play through after its first pass
    uint16_t card_base_port = 0x240;          // 0: no card
    double max_seconds = 300;                 // of virtual time; with a module 3600, or 300 s beyond --length
    double max_wall_seconds = 600;            // of real time, for programs that stop advancing virtual time
    int key_after_frames = FinalKey::default_after_frames;  // of the closing message's wait
    std::set<uint64_t> png_frames;
    uint64_t png_every = 0;  // 0: only the listed ones
    bool frames = true;
    bool trace = true;
    bool quiet = false;
    bool polled_waits = false;  // every read of every wait made, for comparing
};

// Fills `options` from the command line; on a mistake, --help or
// --version, returns false with the text to print in `message`: the help
// and the version on standard output, a mistake on standard error.
bool parse_recorder_options(int argc, char** argv, RecorderOptions& options, std::string& message);
// Whether `message` from parse_recorder_options is the help or the version, not a mistake.
bool asked_for_text(const std::string& message);
