// Stands in for the playback engine in the timer tests: records which
// stage ran, and at which interrupt of the test's count.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class Stage { row_tick, effect_tick, fade_phase, voice_phase };

struct StageRun {
    Stage stage;
    int64_t interrupt;
    bool operator==(const StageRun&) const = default;
};

struct PlaybackRecorder {
    std::vector<StageRun> runs;
    int64_t interrupt = 0;              // set by the test before each interrupt it raises
    std::function<void()> during_tick;  // runs inside row_tick and effect_tick

    std::vector<int64_t> interrupts_of(Stage stage) const;
    void clear();
};

extern PlaybackRecorder playback_recorder;
