// What the window spends per second of the run beside the machine: the
// sound resampled to the device's rate, and frames scaled into the window
// (every row changed, the dearest case), as multiples of real time (the
// counter x_real_time). Built, not run by ctest.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/window/frame_scaler.h"
#include "platform/host/devices/resampler.h"

namespace {
constexpr uint32_t card_rate_hz = 44'100;  // 14 voices; fewer voices play faster, more slower
constexpr uint32_t device_rate_hz = 48'000;
constexpr double frames_per_second = 70.086;

void ResampleOneSecond(benchmark::State& state) {
    const auto in_rate = static_cast<uint32_t>(state.range(0));
    std::vector<int16_t> block(2 * 512);  // the card hands on blocks of 512 frames
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<int16_t>(8000 * std::sin(i * 0.01));
    Resampler resampler(in_rate, device_rate_hz);
    std::vector<float> out;
    double seconds = 0;
    for (auto _ : state) {
        for (uint32_t done = 0; done < in_rate; done += 512) {
            out.clear();
            resampler.process(block.data(), 512, out);
            benchmark::DoNotOptimize(out.data());
        }
        seconds += 1;
    }
    state.counters["x_real_time"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(ResampleOneSecond)->ArgName("card_hz")->Arg(card_rate_hz)->Arg(19'293)->Unit(benchmark::kMillisecond);

void ScaleChangingFrames(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
    VideoFrame a, b;
    for (VideoFrame* f : {&a, &b}) {
        f->width = 320;
        f->height = 200;
        f->pixels.resize(320 * 200);
    }
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        a.pixels[i] = static_cast<uint8_t>(i);
        b.pixels[i] = static_cast<uint8_t>(i + 1);
    }
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = static_cast<uint32_t>(i * 0x010101);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    PixelTarget target{pixels.data(), width, height, width};
    scale_frame(a, colours, nullptr, target);
    double frames = 0;
    for (auto _ : state) {
        scale_frame(b, colours, &a, target);
        std::swap(a, b);
        frames += 1;
    }
    benchmark::DoNotOptimize(pixels.data());
    state.counters["x_real_time"] = benchmark::Counter(frames / frames_per_second, benchmark::Counter::kIsRate);
}
BENCHMARK(ScaleChangingFrames)->ArgName("window_width")->Arg(960)->Arg(1440)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
