// A composing aid: plays a module through the launcher itself on the virtual
// PC, as the recorder does (the launcher's loader and player, the virtual
// GF1 card), with an intro in its place that only lets time pass, and
// writes the card's output as a WAV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "module.h"

namespace modc {

struct PreviewOptions {
    double seconds = 0.0;       // fixed length; 0 renders until the song loops
    double tail_seconds = 4.0;  // rendered past the loop point when seconds is 0
    double max_seconds = 600.0;
    unsigned mute_mask = 0;  // bit c silences channel c: it keeps only its jumps, breaks and speeds
};

struct PreviewResult {
    // Times count from the player's start, in the player's timer interrupts.
    int rate = 0;                 // frames a second, the card's
    std::vector<int16_t> stereo;  // interleaved left, right
    bool looped = false;
    double loop_at_seconds = 0.0;      // when the song first stands where it stood after an earlier row
    double loop_target_seconds = 0.0;  // when it stood there first
    double first_row_seconds = 0.0;    // when the first row played, a tick after the start
    double restart_seconds = -1.0;     // when play first ran past the last position, or -1
    double peak = 0.0;                 // largest absolute sample value, full scale 1
    double rms = 0.0;                  // over the first pass of the song (up to the loop)
    int clipped = 0;                   // frames with a side at full scale
};

PreviewResult render_preview(const Module& module, const PreviewOptions& options);

// The preview as 16-bit stereo WAV; an empty string, or the line that says
// what failed ("cannot write PATH: reason").
std::string write_wav(const std::string& path, const PreviewResult& audio);

}  // namespace modc
