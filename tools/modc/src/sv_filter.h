// The filter of the synthesiser, on layers and on their sum: a state-variable
// filter whose cutoff may move, and the moving value it follows.
#pragma once

#include <algorithm>

#include "det_math.h"
#include "song.h"

namespace modc {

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

}  // namespace modc
