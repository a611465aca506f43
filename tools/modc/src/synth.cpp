#include "synth.h"

#include <algorithm>
#include <cmath>

#include "det_math.h"
#include "player_tables.h"
#include "tools/support/xorshift.h"

namespace modc {

namespace {

// A Motion followed sample by sample: the distance to its end value shrinks by
// a constant factor per sample.
class MotionFollower {
public:
    MotionFollower(const Motion& m, double fs) : end_(m.end), distance_(m.start - m.end) {
        factor_ = m.moves() ? det::exp(-1000.0 / (m.time_ms * fs)) : 1.0;
    }
    double value() const { return end_ + distance_; }
    void step() { distance_ *= factor_; }
    bool moving() const { return factor_ != 1.0; }

private:
    double end_;
    double distance_;
    double factor_ = 1.0;
};

// State-variable filter in the trapezoidal form; stable under cutoff motion.
class SvFilter {
public:
    SvFilter(const Filter& f, double fs) : kind_(f.kind), k_(1.0 / f.q), fs_(fs), cutoff_(f.cutoff_hz, fs) {
        set(cutoff_.value());
    }

    double process(double x) {
        if (cutoff_.moving()) {
            cutoff_.step();
            set(cutoff_.value());
        }
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (kind_) {
        case FilterKind::lowpass: return v2;
        case FilterKind::highpass: return x - k_ * v1 - v2;
        case FilterKind::bandpass: return k_ * v1;
        }
        return v2;
    }

private:
    void set(double hz) {
        hz = std::clamp(hz, 10.0, 0.49 * fs_);
        const double g = det::tan(det::pi * hz / fs_);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    FilterKind kind_;
    double k_;
    double fs_;
    MotionFollower cutoff_;
    double a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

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

void render_layer(const Layer& layer, const SampleRecipe& r, double fs, std::vector<double>& out) {
    const bool loops = r.loop_length > 0;
    Motion freq = layer.freq_hz ? *layer.freq_hz : Motion{};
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
    double pwm_rate = layer.pwm_rate_hz;
    if (loops && pwm_rate > 0) pwm_rate = snap_to_loop(pwm_rate, fs, r.loop_length);
    double fm_ratio = layer.fm_ratio;
    if (loops && fm_ratio > 0) fm_ratio = snap_to_loop(fm_ratio * freq.end, fs, r.loop_length) / freq.end;

    MotionFollower f(freq, fs);
    MotionFollower fm_index(layer.fm_index, fs);
    std::vector<SvFilter> filters;
    for (const Filter& flt : layer.filters) filters.emplace_back(flt, fs);
    Xorshift32 noise(layer.seed);

    const int first = static_cast<int>(layer.delay_ms * fs / 1000.0 + 0.5);
    const double attack = layer.attack_ms * fs / 1000.0;
    const double hold_end = attack + layer.hold_ms * fs / 1000.0;
    const double decay_factor = layer.decay_ms > 0 ? det::exp(-1000.0 / (layer.decay_ms * fs)) : 1.0;
    double decay_level = 1.0;
    double phase = layer.phase;
    double mod_phase = 0.0;
    double pwm_phase = 0.0;
    double hold_value = 0.0;
    double hold_acc = 1.0;
    const int n = static_cast<int>(out.size());
    for (int i = first; i < n; ++i) {
        const double t = i - first;
        double v = 0.0;
        if (layer.wave == Wave::noise) {
            if (layer.noise_rate_hz > 0) {
                hold_acc += layer.noise_rate_hz / fs;
                if (hold_acc >= 1.0) {
                    hold_acc -= std::floor(hold_acc);
                    hold_value = noise_value(noise);
                }
                v = hold_value;
            } else {
                v = noise_value(noise);
            }
        } else {
            const double hz = f.value();
            double angle = det::two_pi * phase;
            if (fm_ratio > 0) angle += fm_index.value() * det::sin(det::two_pi * mod_phase);
            if (layer.wave == Wave::sine) {
                v = det::sin(angle);
            } else {
                const int harmonics = std::max(1, static_cast<int>(0.47 * fs / hz));
                double duty = layer.duty;
                if (layer.pwm_depth > 0) duty += layer.pwm_depth * det::sin(det::two_pi * pwm_phase);
                v = additive(layer.wave, angle, harmonics, duty);
            }
            phase += hz / fs;
            phase -= std::floor(phase);
            mod_phase += fm_ratio * hz / fs;
            mod_phase -= std::floor(mod_phase);
            pwm_phase += pwm_rate / fs;
            pwm_phase -= std::floor(pwm_phase);
            f.step();
            fm_index.step();
        }
        for (SvFilter& flt : filters) v = flt.process(v);
        double env = 1.0;
        if (t < attack) {
            env = t / attack;
        } else if (t >= hold_end && layer.decay_ms > 0) {
            env = layer.sustain + (1.0 - layer.sustain) * decay_level;
            decay_level *= decay_factor;
        }
        out[i] += v * env * layer.amp;
    }
}

}  // namespace

double recipe_rate(const SampleRecipe& recipe) { return note_rate(recipe.rate_note); }

std::vector<int8_t> synthesize(const SampleRecipe& r) {
    const double fs = recipe_rate(r);
    std::vector<double> buf(r.length, 0.0);
    for (const Layer& layer : r.layers) render_layer(layer, r, fs, buf);

    for (const PostStep& step : r.post) {
        switch (step.kind) {
        case PostStep::Kind::filter: {
            SvFilter flt(step.filter, fs);
            for (double& v : buf) v = flt.process(v);
            break;
        }
        case PostStep::Kind::drive:
            for (double& v : buf) v = det::tanh(v * step.amount);
            break;
        case PostStep::Kind::gain:
            for (double& v : buf) v *= step.amount;
            break;
        }
    }

    const int n = r.length;
    if (r.loop_length > 0) {
        // Blend the end of the loop into what precedes its start, so that the
        // jump back lands on a continuation of the same waveform.
        int x = r.xfade >= 0 ? r.xfade : std::min(r.loop_length / 4, 512);
        x = std::min({x, r.loop_start, r.loop_length});
        const int end = r.loop_start + r.loop_length;
        for (int k = 0; k < x; ++k) {
            const double w = (k + 1.0) / (x + 1.0);
            const int i = end - x + k;
            buf[i] = (1.0 - w) * buf[i] + w * buf[r.loop_start - x + k];
        }
    } else {
        // A voice that reaches the end rests on the last byte, still heard:
        // fade to a true zero.
        const int x = std::max(2, std::min(n, static_cast<int>(r.fadeout_ms * fs / 1000.0 + 0.5)));
        for (int k = 0; k < x; ++k) buf[n - 1 - k] *= static_cast<double>(k) / x;
    }

    double peak = 0.0;
    for (double v : buf) peak = std::max(peak, std::fabs(v));
    const double scale = (r.normalize > 0 && peak > 0) ? r.normalize * 127.0 / peak : 127.0;
    std::vector<int8_t> data(n);
    for (int i = 0; i < n; ++i) {
        const double q = std::floor(buf[i] * scale + 0.5);
        data[i] = static_cast<int8_t>(std::clamp(q, -128.0, 127.0));
    }
    return data;
}

}  // namespace modc
