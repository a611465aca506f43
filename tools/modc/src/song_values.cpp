// Reading the values a song source writes, each from one token.
#include "song_values.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "det_math.h"

namespace modc {

namespace {
// A number with an optional unit suffix; `units` maps suffix to factor.
std::optional<double> parse_with_unit(std::string_view s,
                                      std::initializer_list<std::pair<const char*, double>> units) {
    const std::string l = lower(std::string(s));
    for (const auto& [suffix, factor] : units) {
        const std::string_view sv(suffix);
        if (l.size() > sv.size() && l.compare(l.size() - sv.size(), sv.size(), sv) == 0) {
            if (auto v = parse_double(std::string_view(l).substr(0, l.size() - sv.size()))) return *v * factor;
            return std::nullopt;
        }
    }
    return parse_double(l);
}
}  // namespace

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::optional<long> parse_int(std::string_view s) {
    long v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    const auto [p, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || p != last || first == last) return std::nullopt;
    return v;
}

std::optional<double> parse_double(std::string_view s) {
    if (s.empty()) return std::nullopt;
    const std::string text(s);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

std::optional<double> parse_ms(std::string_view s) { return parse_with_unit(s, {{"ms", 1.0}, {"s", 1000.0}}); }

std::optional<double> parse_hz(std::string_view s) { return parse_with_unit(s, {{"khz", 1000.0}, {"hz", 1.0}}); }

std::optional<int> parse_note(std::string_view t) {
    if (t.size() != 3) return std::nullopt;
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semi = semis[letter - 'A'];
    if (t[1] == '#') {
        if (letter == 'E' || letter == 'B') return std::nullopt;
        ++semi;
    } else if (t[1] != '-') {
        return std::nullopt;
    }
    if (!std::isdigit(static_cast<unsigned char>(t[2]))) return std::nullopt;
    return (t[2] - '1') * 12 + semi;
}

std::optional<double> pitch_cycle(int note) {
    if (note < -12 || note > 59) return std::nullopt;
    return 32.0 * det::exp2((12 - note) / 12.0);
}

std::optional<Motion> parse_motion(std::string_view s, bool hz) {
    auto value = [&](std::string_view v) { return hz ? parse_hz(v) : parse_double(v); };
    const size_t c1 = s.find(':');
    if (c1 == std::string_view::npos) {
        if (auto v = value(s)) return Motion{*v, *v, 0.0};
        return std::nullopt;
    }
    const size_t c2 = s.find(':', c1 + 1);
    if (c2 == std::string_view::npos) return std::nullopt;
    const auto a = value(s.substr(0, c1));
    const auto b = value(s.substr(c1 + 1, c2 - c1 - 1));
    const auto time = parse_ms(s.substr(c2 + 1));
    if (!a || !b || !time || *time <= 0) return std::nullopt;
    return Motion{*a, *b, *time};
}

std::optional<Quantity> parse_quantity(std::string_view s, int line) {
    const std::string l = lower(std::string(s));
    if (l.ends_with("ms") || l.ends_with("s")) {
        if (auto ms = parse_ms(l); ms && *ms >= 0) return Quantity{*ms, true, line};
        return std::nullopt;
    }
    if (auto v = parse_int(l); v && *v >= 0) return Quantity{static_cast<double>(*v), false, line};
    return std::nullopt;
}

std::optional<FilterKind> filter_kind(std::string_view name) {
    if (name == "lowpass") return FilterKind::lowpass;
    if (name == "highpass") return FilterKind::highpass;
    if (name == "bandpass") return FilterKind::bandpass;
    return std::nullopt;
}

}  // namespace modc
