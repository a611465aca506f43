// A layer's sources (a band-limited tone with its pitch, phase and pulse-width
// modulation; noise, held or not), its envelope, and its rates rounded to the
// loop; and the layer rendered from them.
#include "layer_render.h"

#include <algorithm>
#include <cmath>

#include "det_math.h"
#include "sv_filter.h"
#include "tools/support/xorshift.h"

namespace modc {

namespace {

// A noise value from the generator's next number: -1 up to just below 1.
double noise_value(Xorshift32& generator) { return static_cast<int32_t>(generator.next()) / 2147483648.0; }

// Band-limited waveforms as sums of harmonics below `harmonics`, from the
// sine and cosine of the phase angle by the Chebyshev recurrence.
double additive(Wave wave, double angle, int harmonics, double duty) {
    if (wave == Wave::pulse) {
        const double shifted = angle - det::two_pi * duty;
        return 0.5 * (additive(Wave::saw, angle, harmonics, 0) - additive(Wave::saw, shifted, harmonics, 0));
    }
    const double s1 = det::sin(angle);
    const double c2 = 2.0 * det::cos(angle);
    double prev = 0.0;  // sin((h - 1) angle)
    double cur = s1;    // sin(h angle)
    double sum = 0.0;
    for (int h = 1; h <= harmonics; ++h) {
        switch (wave) {
        case Wave::saw: sum += cur / h; break;
        case Wave::square:
            if (h & 1) sum += cur / h;
            break;
        case Wave::triangle:
            if (h & 1) sum += ((h & 2) ? -cur : cur) / (static_cast<double>(h) * h);
            break;
        default: break;
        }
        const double next = c2 * cur - prev;
        prev = cur;
        cur = next;
    }
    switch (wave) {
    case Wave::saw: return sum * (2.0 / det::pi);
    case Wave::square: return sum * (4.0 / det::pi);
    case Wave::triangle: return sum * (8.0 / (det::pi * det::pi));
    default: return sum;
    }
}

// Rounds a frequency so that the loop holds a whole number of its cycles.
double snap_to_loop(double hz, double fs, int loop_length) {
    const double cycles = std::floor(hz * loop_length / fs + 0.5);
    return std::max(1.0, cycles) * fs / loop_length;
}

// The rates a layer moves at, in Hz at the sample's rate: in a looped sample
// each is rounded to whole cycles of the loop, so that the loop joins.
struct LayerRates {
    Motion freq;  // a tonal layer's pitch
    double pwm_rate = 0.0;
    double fm_ratio = 0.0;
};

LayerRates layer_rates(const Layer& layer, const SampleRecipe& r, double fs) {
    const bool loops = r.loop_length > 0;
    LayerRates rates;
    Motion& freq = rates.freq;
    freq = layer.freq_hz ? *layer.freq_hz : Motion{};
    if (layer.wave != Wave::noise) {
        if (!layer.freq_hz) freq.start = freq.end = fs / layer.cycle_samples;
        const double scale = layer.ratio * det::exp2(layer.cents / 1200.0);
        freq.start *= scale;
        freq.end *= scale;
        if (loops) {
            const double snapped = snap_to_loop(freq.end, fs, r.loop_length);
            freq.start *= snapped / freq.end;
            freq.end = snapped;
        }
    }
    rates.pwm_rate = layer.pwm_rate_hz;
    if (loops && rates.pwm_rate > 0) rates.pwm_rate = snap_to_loop(rates.pwm_rate, fs, r.loop_length);
    rates.fm_ratio = layer.fm_ratio;
    if (loops && rates.fm_ratio > 0)
        rates.fm_ratio = snap_to_loop(rates.fm_ratio * freq.end, fs, r.loop_length) / freq.end;
    return rates;
}

// A tonal layer's waveform, sample by sample: its pitch moving, phase
// modulation and pulse-width modulation.
class Tone {
public:
    Tone(const Layer& layer, const LayerRates& rates, double fs)
        : layer_(layer),
          rates_(rates),
          fs_(fs),
          f_(rates.freq, fs),
          fm_index_(layer.fm_index, fs),
          phase_(layer.phase) {}

    double next() {
        double v = 0.0;
        const double hz = f_.value();
        double angle = det::two_pi * phase_;
        if (rates_.fm_ratio > 0) angle += fm_index_.value() * det::sin(det::two_pi * mod_phase_);
        if (layer_.wave == Wave::sine) {
            v = det::sin(angle);
        } else {
            const int harmonics = std::max(1, static_cast<int>(0.47 * fs_ / hz));
            double duty = layer_.duty;
            if (layer_.pwm_depth > 0) duty += layer_.pwm_depth * det::sin(det::two_pi * pwm_phase_);
            v = additive(layer_.wave, angle, harmonics, duty);
        }
        phase_ += hz / fs_;
        phase_ -= std::floor(phase_);
        mod_phase_ += rates_.fm_ratio * hz / fs_;
        mod_phase_ -= std::floor(mod_phase_);
        pwm_phase_ += rates_.pwm_rate / fs_;
        pwm_phase_ -= std::floor(pwm_phase_);
        f_.step();
        fm_index_.step();
        return v;
    }

private:
    const Layer& layer_;
    LayerRates rates_;
    double fs_;
    MotionFollower f_;
    MotionFollower fm_index_;
    double phase_;
    double mod_phase_ = 0.0;
    double pwm_phase_ = 0.0;
};

// A noise layer: a new value every sample, or held for 1/rate s.
class Noise {
public:
    Noise(const Layer& layer, double fs) : rate_hz_(layer.noise_rate_hz), fs_(fs), generator_(layer.seed) {}

    double next() {
        if (rate_hz_ <= 0) return noise_value(generator_);
        hold_acc_ += rate_hz_ / fs_;
        if (hold_acc_ >= 1.0) {
            hold_acc_ -= std::floor(hold_acc_);
            hold_value_ = noise_value(generator_);
        }
        return hold_value_;
    }

private:
    double rate_hz_;
    double fs_;
    Xorshift32 generator_;
    double hold_value_ = 0.0;
    double hold_acc_ = 1.0;
};

// A layer's level t samples after it starts: linear attack, hold, then an
// exponential decay towards the sustain level.
class Envelope {
public:
    Envelope(const Layer& layer, double fs)
        : attack_(layer.attack_ms * fs / 1000.0),
          hold_end_(attack_ + layer.hold_ms * fs / 1000.0),
          decays_(layer.decay_ms > 0),
          decay_factor_(decays_ ? det::exp(-1000.0 / (layer.decay_ms * fs)) : 1.0),
          sustain_(layer.sustain) {}

    // Called for t = 0, 1, 2, ... in turn.
    double at(double t) {
        if (t < attack_) return t / attack_;
        if (t < hold_end_ || !decays_) return 1.0;
        const double level = sustain_ + (1.0 - sustain_) * decay_level_;
        decay_level_ *= decay_factor_;
        return level;
    }

private:
    double attack_;
    double hold_end_;
    bool decays_;
    double decay_factor_;
    double sustain_;
    double decay_level_ = 1.0;
};

}  // namespace

void render_layer(const Layer& layer, const SampleRecipe& r, double fs, std::vector<double>& out) {
    const LayerRates rates = layer_rates(layer, r, fs);
    Tone tone(layer, rates, fs);
    Noise noise(layer, fs);
    Envelope envelope(layer, fs);
    std::vector<SvFilter> filters;
    for (const Filter& flt : layer.filters) filters.emplace_back(flt, fs);
    const int first = static_cast<int>(layer.delay_ms * fs / 1000.0 + 0.5);
    const int n = static_cast<int>(out.size());
    for (int i = first; i < n; ++i) {
        double v = layer.wave == Wave::noise ? noise.next() : tone.next();
        for (SvFilter& flt : filters) v = flt.process(v);
        out[i] += v * envelope.at(i - first) * layer.amp;
    }
}

}  // namespace modc
