// A layer's waveform and options: plain numbers and times from tables, the
// pitches, rates, moving values and filters one by one.
#include "layer_parser.h"

#include <map>
#include <string>

#include "song_values.h"

namespace modc {

namespace {

struct NumberOption {
    const char* key;
    double Layer::*value;
    double lo, hi;
};

const NumberOption number_options[] = {
    {"ratio", &Layer::ratio, 1e-3, 64},  {"cents", &Layer::cents, -2400, 2400}, {"amp", &Layer::amp, -16, 16},
    {"phase", &Layer::phase, 0, 1},      {"sustain", &Layer::sustain, 0, 1},    {"duty", &Layer::duty, 0.01, 0.99},
    {"pwm", &Layer::pwm_depth, 0, 0.49}, {"fm", &Layer::fm_ratio, 0, 64},
};

struct TimeOption {
    const char* key;
    double Layer::*value;  // milliseconds, not negative
};

const TimeOption time_options[] = {
    {"delay", &Layer::delay_ms},
    {"attack", &Layer::attack_ms},
    {"hold", &Layer::hold_ms},
    {"decay", &Layer::decay_ms},
};

// The layer's waveform: noise, or the WAVE after `tone`. `options` is where
// the line's options begin.
std::optional<Wave> layer_wave(const Tokens& t, size_t& options, ErrorLog& log) {
    if (lower(t[0].text) == "noise") {
        options = 1;
        return Wave::noise;
    }
    if (t.size() < 2) {
        log.add("`tone` needs a waveform: sine, triangle, saw, square or pulse");
        return std::nullopt;
    }
    static const std::map<std::string, Wave> waves = {{"sine", Wave::sine},
                                                      {"triangle", Wave::triangle},
                                                      {"saw", Wave::saw},
                                                      {"square", Wave::square},
                                                      {"pulse", Wave::pulse}};
    const auto w = waves.find(lower(t[1].text));
    if (w == waves.end()) {
        log.add("unknown waveform '" + t[1].text + "' (sine, triangle, saw, square or pulse)");
        return std::nullopt;
    }
    options = 2;
    return w->second;
}

enum class OptionRead { set, bad_value, unknown, q_without_filter };

// Sets the layer's option `key` from `value`.
OptionRead set_option(Layer& layer, const std::string& key, const std::string& value) {
    constexpr OptionRead bad = OptionRead::bad_value;
    for (const NumberOption& o : number_options) {
        if (key != o.key) continue;
        const auto v = parse_double(value);
        if (!v || *v < o.lo || *v > o.hi) return bad;
        layer.*o.value = *v;
        return OptionRead::set;
    }
    for (const TimeOption& o : time_options) {
        if (key != o.key) continue;
        const auto v = parse_ms(value);
        if (!v || *v < 0) return bad;
        layer.*o.value = *v;
        return OptionRead::set;
    }
    const std::optional<FilterKind> filter = filter_kind(key);
    if (key == "freq" || filter) {
        const auto m = parse_motion(value, true);
        if (!m || m->start <= 0 || m->end <= 0) return bad;
        if (filter) layer.filters.push_back(Filter{*filter, *m});
        else layer.freq_hz = *m;
    } else if (key == "q") {
        if (layer.filters.empty()) return OptionRead::q_without_filter;
        const auto v = parse_double(value);
        if (!v || *v < 0.05 || *v > 40) return bad;
        layer.filters.back().q = *v;
    } else if (key == "note") {
        const auto n = parse_note(value);
        const auto cycle = n ? pitch_cycle(*n) : std::nullopt;
        if (!cycle) return bad;
        layer.cycle_samples = *cycle;
    } else if (key == "pwmrate") {
        const auto v = parse_hz(value);
        if (!v || *v < 0) return bad;
        layer.pwm_rate_hz = *v;
    } else if (key == "rate") {
        const auto v = parse_hz(value);
        if (!v || *v <= 0) return bad;
        layer.noise_rate_hz = *v;
    } else if (key == "fmindex") {
        const auto m = parse_motion(value, false);
        if (!m) return bad;
        layer.fm_index = *m;
    } else if (key == "seed") {
        const auto v = parse_int(value);
        if (!v || *v < 0 || *v > 0xFFFFFFFFL) return bad;
        layer.seed = static_cast<uint32_t>(*v);
    } else {
        return OptionRead::unknown;
    }
    return OptionRead::set;
}

}  // namespace

std::optional<Layer> parse_layer(const Tokens& t, ErrorLog& log) {
    Layer layer;
    size_t first_option = 0;
    const std::optional<Wave> wave = layer_wave(t, first_option, log);
    if (!wave) return std::nullopt;
    layer.wave = *wave;
    bool ok = true;
    bool sustain_given = false;
    for (size_t i = first_option; i < t.size(); ++i) {
        const std::string& option = t[i].text;
        const size_t eq = option.find('=');
        if (eq == std::string::npos || eq == 0) {
            log.add("expected key=value, found '" + option + "'");
            ok = false;
            continue;
        }
        const std::string key = lower(option.substr(0, eq));
        sustain_given |= key == "sustain";
        switch (set_option(layer, key, option.substr(eq + 1))) {
        case OptionRead::set: continue;
        case OptionRead::bad_value: log.add("bad value in '" + option + "'"); break;
        case OptionRead::unknown: log.add("unknown option '" + key + "'"); break;
        case OptionRead::q_without_filter: log.add("'q=' must follow a filter option"); break;
        }
        ok = false;
    }
    if (layer.decay_ms > 0 && !sustain_given) layer.sustain = 0.0;  // a decay without a sustain dies away
    if (layer.wave == Wave::noise && (layer.freq_hz || layer.cycle_samples > 0)) {
        log.add("noise has no pitch; use rate= to hold its values");
        ok = false;
    }
    if (!ok) return std::nullopt;
    return layer;
}

}  // namespace modc
