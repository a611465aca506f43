// What a recording's summary.txt says about its run.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/session/launcher_session.h"
#include "platform/host/dos/sha256.h"
#include "platform/host/machine/clock.h"

// What summary.txt says about a run (the lines are listed in README.md).
struct RunFacts {
    uint64_t frames = 0;
    uint64_t timer_interrupts = 0;
    uint64_t audio_frames = 0;
    uint32_t audio_rate_hz = 0;
    Nanoseconds virtual_time = 0;
    uint64_t card_accesses = 0;
    uint64_t keys_pressed = 0;
    const char* ended = "returned";  // or "time limit", "wall-clock limit", "size limit", "interrupted"
    int exit_status = 0;
    std::string console_text;
    std::optional<double> song_seconds;           // a module's song, once round, as the player plays it
    std::optional<Sha256::Digest> audio_sha256;   // of the samples, as audio.wav holds them after its header
    std::optional<Sha256::Digest> frames_sha256;  // of the bytes frames.raw holds; none without the file

    double audio_seconds() const { return audio_rate_hz ? static_cast<double>(audio_frames) / audio_rate_hz : 0.0; }
};

std::string summary_text(const RunFacts& facts);

// What the end of a launcher run says of it: frames, interrupts, virtual
// time, exit status and text. The rest comes from the face and the files.
RunFacts run_facts(const LauncherEnd& end);
