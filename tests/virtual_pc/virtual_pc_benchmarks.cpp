// Speed of the card alone, of the whole machine under a load like the
// intro's, and of the real launcher run, as multiples of real time (the
// counter x_real_time). Built, not run by ctest.
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/session/launcher_session.h"
#include "platform/bios_video.h"
#include "platform/chips/gf1.h"
#include "platform/chips/vga.h"
#include "platform/far_memory.h"
#include "platform/host/virtual_pc.h"
#include "platform/host/native/native_program.h"
#include "platform/interrupts.h"
#include "platform/ports.h"
#include "tools/support/xorshift.h"

namespace {
constexpr uint16_t base = 0x240;

void card_write8(uint8_t reg, uint8_t v) {
    port_out8(base + gf1::register_select, reg);
    port_out8(base + gf1::data_high, v);
}
void card_write16(uint8_t reg, uint16_t v) {
    port_out8(base + gf1::register_select, reg);
    port_out16(base + gf1::data_low, v);
}

// 20 voices, each looping its own 4 KB stretch of noise at its own pitch.
void start_twenty_voices(VirtualPc& pc) {
    Xorshift32 random(1);
    for (uint32_t a = 0; a < 20 * 4096 + 1; ++a)
        pc.machine.card.poke_memory(a, static_cast<uint8_t>(random.next() >> 24));
    card_write8(gf1::reset, gf1::reset_run_dac_irq);
    card_write8(gf1::active_voices, gf1::active_voices_value(20));
    port_out8(base + gf1::mix_control, gf1::mix_output_on);
    for (uint8_t v = 0; v < 20; ++v) {
        uint32_t start = v * 4096u;
        port_out8(base + gf1::voice_select, v);
        card_write16(gf1::frequency_control, static_cast<uint16_t>(300 + 40 * v));
        card_write16(gf1::loop_start_high, gf1::address_high(start));
        card_write16(gf1::loop_start_low, gf1::address_low(start));
        card_write16(gf1::end_high, gf1::address_high(start + 4000));
        card_write16(gf1::end_low, gf1::address_low(start + 4000));
        card_write16(gf1::position_high, gf1::address_high(start));
        card_write16(gf1::position_low, gf1::address_low(start));
        card_write16(gf1::current_volume, 0xD000);
        card_write8(gf1::pan_position, static_cast<uint8_t>(v % 16));
        card_write8(gf1::ramp_control, gf1::ramp_halt);
        card_write8(gf1::voice_control, gf1::voice_loop);
    }
}

struct Discard : AudioSink {
    int64_t frames = 0;
    void on_audio(const int16_t*, size_t n, uint32_t) override { frames += static_cast<int64_t>(n); }
};

void CardTwentyVoices(benchmark::State& state) {
    VirtualPc pc;
    start_twenty_voices(pc);
    Discard sink;
    pc.machine.card.set_sink(&sink);
    const int64_t second = pc.machine.card.output_rate_hz();
    for (auto _ : state) pc.machine.card.render(second);
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(CardTwentyVoices)->Unit(benchmark::kMillisecond);

// Like a 4-channel song: voices 0..3 sound, the other 16 of the 20 rest
// stopped at the floor level, as the player leaves them: on a zero byte
// (argument 0), or on a byte of a sample (1), as in the intro, where they rest
// at address 0 and are faintly heard. Rendered a millisecond at a time, as
// the timer interrupts have it rendered.
void CardFourOfTwentyVoices(benchmark::State& state) {
    VirtualPc pc;
    start_twenty_voices(pc);
    const uint32_t silence = 20 * 4096 + 16;
    pc.machine.card.poke_memory(silence, 0);
    pc.machine.card.poke_memory(silence + 1, 0);
    const uint32_t rest = state.range(0) ? 0 : silence;
    for (uint8_t v = 4; v < 20; ++v) {
        port_out8(base + gf1::voice_select, v);
        card_write8(gf1::voice_control, gf1::voice_halt);
        card_write16(gf1::position_high, gf1::address_high(rest));
        card_write16(gf1::position_low, gf1::address_low(rest));
        card_write16(gf1::current_volume, 0x4E20);
    }
    Discard sink;
    pc.machine.card.set_sink(&sink);
    const int64_t second = pc.machine.card.output_rate_hz();
    for (auto _ : state)
        for (int64_t ms = 0; ms < 1000; ++ms) pc.machine.card.render((ms + 1) * second / 1000 - ms * second / 1000);
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(CardFourOfTwentyVoices)->ArgName("heard")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- the whole machine ---

uint32_t ticks = 0;
FarAddress saved_vector = 0;

// Like the player: every interrupt the end of interrupt; every 20th a
// row's worth of voice writes, the fade and restart phases 4 and 5 later.
FarAddress player_like_isr() {
    port_out8(0x20, 0x20);
    interrupts_enable();
    uint32_t phase = ++ticks % 20;
    if (phase == 0 || phase == 4 || phase == 5) {
        for (uint8_t v = 0; v < 8; ++v) {
            port_out8(base + gf1::voice_select, v);
            card_write8(gf1::ramp_control, gf1::ramp_halt);
            card_write16(gf1::current_volume, static_cast<uint16_t>(0xC000 + ticks));
            card_write16(gf1::frequency_control, static_cast<uint16_t>(400 + v));
            for (int i = 0; i < 6; ++i) port_in8(base);
        }
    }
    return ticks % 55 == 0 ? saved_vector : 0;
}
INTERRUPT_ENTRY(player_like_entry, player_like_isr)

uint8_t offscreen[64000];

// Like a scene: wait for the retrace, write 16 palette entries, copy a
// whole frame to the screen.
void scene_like_frames(int frames) {
    for (int f = 0; f < frames; ++f) {
        while (port_in8(vga::input_status) & vga::status_vertical_retrace) {
        }
        while (!(port_in8(vga::input_status) & vga::status_vertical_retrace)) {
        }
        port_out8(vga::dac_write_index, 0);
        for (int i = 0; i < 48; ++i) port_out8(vga::dac_data, static_cast<uint8_t>(f + i));
        std::memset(offscreen, f, sizeof offscreen);
        far_write_near(vga::video_segment, 0, offscreen, sizeof offscreen);
    }
}

void WholeMachine(benchmark::State& state) {
    VirtualPc pc;
    start_twenty_voices(pc);
    Discard sink;
    pc.machine.card.set_sink(&sink);
    bios_set_video_mode(video_mode::graphics_320x200);
    saved_vector = vector_get(8);
    vector_set(8, entry_address(player_like_entry));
    port_out8(0x43, 0x36);
    port_out8(0x40, 0xA9);
    port_out8(0x40, 0x04);
    double virtual_seconds = 0;
    for (auto _ : state) {
        Nanoseconds before = pc.machine.now();
        scene_like_frames(70);
        virtual_seconds += static_cast<double>(pc.machine.now() - before) / nanoseconds_per_second;
    }
    state.counters["x_real_time"] = benchmark::Counter(virtual_seconds, benchmark::Counter::kIsRate);
    state.counters["timer_interrupts"] = static_cast<double>(pc.machine.timer_interrupts());
}
BENCHMARK(WholeMachine)->Unit(benchmark::kMillisecond);
// The launcher with the intro and the module as built, key pressed at once.
struct KeyAtOnce : Face {
    void on_key_wait(VirtualPc& pc) override { pc.bios.press_key('\r', 0x1C); }
};

void LauncherRun(benchmark::State& state) {
    double virtual_seconds = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        // Loaded afresh each time, so that every run starts from the intro's load-time data.
        std::string error;
        std::unique_ptr<NativeProgram> intro = NativeProgram::load(NATIVE_INTRO, error);
        if (!intro) {
            state.SkipWithError(error.c_str());
            break;
        }
        LauncherSetup setup;
        setup.folder = PROGRAM_FOLDER;
        setup.intro = {intro->main(), intro->paragraphs()};
        LauncherSession session(setup);
        KeyAtOnce face;
        Discard sink;
        LauncherEnd end = session.run({&face, &sink});
        if (end.status != 0) state.SkipWithError("the launcher failed");
        virtual_seconds += static_cast<double>(end.virtual_time) / nanoseconds_per_second;
        frames = end.frames;
    }
    state.counters["x_real_time"] = benchmark::Counter(virtual_seconds, benchmark::Counter::kIsRate);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(LauncherRun)->Unit(benchmark::kMillisecond)->Iterations(2);
}  // namespace

BENCHMARK_MAIN();
