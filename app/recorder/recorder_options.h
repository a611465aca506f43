// What the recorder's command line asks for, and its reading.
#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "final_key.h"

struct RecorderOptions {
    std::filesystem::path folder;             // where the launcher runs; empty: the recorder's own
    std::filesystem::path out = "recording";  // where the recording goes
    std::filesystem::path native_intro;       // a stand-in run as native code; empty: the built-in intro
    std::filesystem::path module;             // played in place of the folder's module; empty: that one
    double length_seconds = 0;                // how long the intro that plays `module` lets it play
    uint16_t card_base_port = 0x240;          // 0: no card
    double max_seconds = 300;                 // of virtual time; with a module, 300 s beyond its length
    double max_wall_seconds = 600;            // of real time, for programs that stop advancing virtual time
    int key_after_frames = FinalKey::default_after_frames;  // of the closing message's wait
    std::set<uint64_t> png_frames;
    uint64_t png_every = 0;  // 0: only the listed ones
    bool frames = true;
    bool trace = true;
    bool quiet = false;
    bool polled_waits = false;  // every read of every wait made, for comparing
};

// Fills `options` from the command line; on a mistake or --help, returns
// false with the text to print in `message`.
bool parse_recorder_options(int argc, char** argv, RecorderOptions& options, std::string& message);
