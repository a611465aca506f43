// The longest tick work: a row of eight channels that each latch a sample,
// start a note and run a row-start effect, then an effect tick and the voice
// phase of that row. The row tick has to stay well inside one timer period.
#include <benchmark/benchmark.h>

#include "launcher/player/playback.h"
#include "launcher/player/player_state.h"
#include "platform/host/virtual_pc.h"

namespace {

constexpr uint16_t pattern_segment = 0x2000;

struct HeavyCell {
    uint8_t effect, parameter;
};
// Every row-start handler with work, the tempo's long division included.
constexpr HeavyCell heavy_cells[8] = {{0x0, 0x47}, {0x9, 0x08}, {0xE, 0x13}, {0xF, 0x7D},
                                      {0x4, 0x8F}, {0xE, 0x25}, {0xC, 0x40}, {0x3, 0x10}};

void fill_song(VirtualPc& pc) {
    player = PlayerState{};
    player.card_base_port = 0x260;
    player.channel_count = 8;
    player.pattern_segment = pattern_segment;
    player.song_length = 1;
    player.speed = 6;
    player.row = 64;
    for (uint16_t p = 108; p <= highest_period; ++p) player.frequency_table[p] = static_cast<uint16_t>(0x4000 + p);
    for (int s = 0; s < sample_count_max; ++s)
        player.samples[s] = {s * 4000u, 3000, 50, uint16_t(s & 15), 100, 900};
    for (uint32_t row = 0; row < 64; ++row) {
        for (uint32_t c = 0; c < 8; ++c) {
            uint8_t sample = static_cast<uint8_t>(1 + (row + c) % 31);
            uint16_t period = player.finetune_period_table[0][(row + 3 * c) % 36];
            uint32_t at = Memory::linear(pattern_segment, (row * 8 + c) * 4);
            pc.machine.memory.write8(at, static_cast<uint8_t>((sample & 0xF0) | (period >> 8)));
            pc.machine.memory.write8(at + 1, static_cast<uint8_t>(period));
            pc.machine.memory.write8(at + 2, static_cast<uint8_t>(((sample & 0x0F) << 4) | heavy_cells[c].effect));
            pc.machine.memory.write8(at + 3, heavy_cells[c].parameter);
        }
    }
}

void BM_RowTickEightHeavyChannels(benchmark::State& state) {
    VirtualPc pc;
    fill_song(pc);
    for (auto _ : state) {
        row_tick();
        benchmark::DoNotOptimize(player.channels[7].period);
    }
}
BENCHMARK(BM_RowTickEightHeavyChannels);

void BM_EffectTickEightChannels(benchmark::State& state) {
    VirtualPc pc;
    fill_song(pc);
    row_tick();
    for (auto _ : state) {
        effect_tick();
        benchmark::DoNotOptimize(player.channels[4].frequency);
    }
}
BENCHMARK(BM_EffectTickEightChannels);

// Port accesses are the virtual PC's; on the host they cost its bookkeeping.
void BM_VoicePhaseEightRestarts(benchmark::State& state) {
    VirtualPc pc;
    fill_song(pc);
    for (auto _ : state) {
        row_tick();
        fade_phase();
        voice_phase();
    }
}
BENCHMARK(BM_VoicePhaseEightRestarts);

}  // namespace

BENCHMARK_MAIN();
