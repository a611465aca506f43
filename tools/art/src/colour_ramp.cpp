// Colour ramps through stops, quantised to a few levels.
#include "colour_ramp.h"

#include <algorithm>
#include <cmath>

DacColour mix(DacColour c, DacColour to, double f) {
    auto m = [f](int a, int b) { return uint8_t(std::clamp(int(std::lround(a + (b - a) * f)), 0, 63)); };
    return {m(c.r, to.r), m(c.g, to.g), m(c.b, to.b)};
}

DacColour ramp_colour(const std::vector<DacColour>& stops, double t, int steps) {
    t = std::clamp(t, 0.0, 1.0);
    if (steps > 1) t = std::round(t * (steps - 1)) / (steps - 1);
    const double pos = t * double(stops.size() - 1);
    // At t = 1 this holds i one below the last stop; at least two stops are needed.
    const size_t i = std::min(size_t(pos), stops.size() - 2);
    return mix(stops[i], stops[i + 1], pos - double(i));
}
