// A composing aid: plays a module the way the launcher's player drives the
// card (ticks from the tempo accumulator on a 1 ms timer, the row decoder
// and effects, the fade and voice phases 4 and 5 ms after each tick) into a
// simple model of the card's voices (linear interpolation, logarithmic
// volume with ramps, 20-voice mixing rate), and writes the mix as a WAV.
// It is not the player; it is what the composer listens to.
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
    unsigned mute_mask = 0;  // bit c silences channel c
};

struct PreviewResult {
    int rate = 0;                // frames a second
    std::vector<int16_t> stereo;  // interleaved left, right
    bool looped = false;
    double loop_at_seconds = 0.0;     // when play first returns to a row it played
    double loop_target_seconds = 0.0;  // when that row was first played
    double first_row_seconds = 0.0;  // when the first row played, a tick after the start
    double restart_seconds = -1.0;  // when play first ran past the last position, or -1
    double peak = 0.0;  // largest absolute sample value before clipping, full scale 1
    double rms = 0.0;   // over the first pass of the song (up to the loop)
    int clipped = 0;    // frames beyond full scale
};

PreviewResult render_preview(const Module& module, const PreviewOptions& options);

bool write_wav(const std::string& path, const PreviewResult& audio);

}  // namespace modc
