// The playback engine's stand-in for the timer tests: which stage ran, and when.
#include "playback_recorder.h"

#include "launcher/player/playback.h"
#include "launcher/player/player_state.h"

PlaybackRecorder playback_recorder;

std::vector<int64_t> PlaybackRecorder::interrupts_of(Stage stage) const {
    std::vector<int64_t> at;
    for (const StageRun& r : runs)
        if (r.stage == stage) at.push_back(r.interrupt);
    return at;
}

void PlaybackRecorder::clear() {
    runs.clear();
    interrupt = 0;
    during_tick = nullptr;
}

namespace {
void record(Stage stage) {
    playback_recorder.runs.push_back({stage, playback_recorder.interrupt});
    // The run is already listed when the hook is called, so the hook finds its own tick last in
    // runs.
    if ((stage == Stage::row_tick || stage == Stage::effect_tick) && playback_recorder.during_tick)
        playback_recorder.during_tick();
}
}  // namespace

// The row decoder reloads the tick counter from the speed; nothing else of it matters here.
void row_tick() {
    // Reloaded before recording, so during_tick sees the new count.
    player.tick_counter = player.speed;
    record(Stage::row_tick);
}
void effect_tick() { record(Stage::effect_tick); }
void fade_phase() { record(Stage::fade_phase); }
void voice_phase() { record(Stage::voice_phase); }
