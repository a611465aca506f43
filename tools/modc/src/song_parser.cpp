#include "song_parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>
#include <set>

#include "det_math.h"
#include "played_effects.h"
#include "player_tables.h"

namespace modc {

std::string Diagnostic::text() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line);
    return s + ": error: " + message;
}

namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into tokens. A '#' that begins a token starts a comment;
// "C#2" is a note, not a comment. Double quotes group a string.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "a string has no closing quote";
                return false;
            }
            out.push_back({std::string(line.substr(i + 1, close - i - 1)), true});
            i = close + 1;
        } else {
            size_t j = i;
            while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
            out.push_back({std::string(line.substr(i, j - i)), false});
            i = j;
        }
    }
    return true;
}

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

std::optional<double> parse_ms(std::string_view s) { return parse_with_unit(s, {{"ms", 1.0}, {"s", 1000.0}}); }

std::optional<double> parse_hz(std::string_view s) { return parse_with_unit(s, {{"khz", 1000.0}, {"hz", 1.0}}); }

// A note name with any octave digit: semitones relative to C-1 (index 0).
std::optional<int> parse_note_any_octave(std::string_view t) {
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

bool is_empty_field(const std::string& t, size_t width) {
    return t.size() == width &&
           (t.find_first_not_of('.') == std::string::npos || t.find_first_not_of('-') == std::string::npos);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Quantity {
    double value = 0.0;
    bool is_time = false;
    int line = 0;
};

class Parser {
public:
    Parser(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {}

    ParseResult run();

private:
    void error(int line, std::string message) { errors_.push_back({file_, line, std::move(message)}); }

    void top_level(const std::vector<Token>& t);
    void sample_line(const std::vector<Token>& t);
    void pattern_line(const std::vector<Token>& t);
    void finish_sample();
    void finish_pattern();
    void check_song();

    std::optional<Motion> parse_motion(const std::string& s, bool hz);
    std::optional<Quantity> parse_quantity(const std::string& s);
    bool parse_layer(const std::vector<Token>& t, Layer& layer);
    bool parse_filter_args(const std::vector<Token>& t, size_t first, Filter& f);
    std::optional<int> int_arg(const std::vector<Token>& t, size_t i, long lo, long hi, const char* what);
    std::optional<double> double_arg(const std::vector<Token>& t, size_t i, const char* what);

    std::string_view text_;
    std::string file_;
    Diagnostics errors_;
    Song song_;
    int line_ = 0;
    bool layout_seen_ = false;
    int restart_line_ = 0;
    int order_line_ = 0;

    enum class Block { none, sample, pattern } block_ = Block::none;
    SampleRecipe sample_;
    std::optional<Quantity> length_, loop_start_, loop_length_, xfade_;
    Pattern pattern_;
    bool pattern_ok_ = true;

    std::map<int, SampleRecipe> samples_;
    std::map<int, Pattern> patterns_;
    struct Jump {
        int line;
        int target;
    };
    std::vector<Jump> jumps_;
};

ParseResult Parser::run() {
    size_t pos = 0;
    std::vector<Token> tokens;
    while (pos <= text_.size()) {
        size_t eol = text_.find('\n', pos);
        if (eol == std::string_view::npos) eol = text_.size();
        std::string_view line = text_.substr(pos, eol - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++line_;
        pos = eol + 1;
        std::string tok_error;
        if (!tokenize(line, tokens, tok_error)) {
            error(line_, tok_error);
            continue;
        }
        if (tokens.empty()) continue;
        const std::string head = lower(tokens[0].text);
        if (block_ != Block::none && (head == "sample" || head == "pattern")) {
            if (block_ == Block::sample)
                error(sample_.line, "sample " + std::to_string(sample_.number) + " has no `end`");
            else error(pattern_.line, "pattern " + std::to_string(pattern_.number) + " has no `end`");
            block_ = Block::none;
        }
        if (block_ != Block::none && head == "end" && !tokens[0].quoted) {
            if (tokens.size() > 1) error(line_, "nothing may follow `end`");
            if (block_ == Block::sample) finish_sample();
            else finish_pattern();
            block_ = Block::none;
            continue;
        }
        switch (block_) {
        case Block::none: top_level(tokens); break;
        case Block::sample: sample_line(tokens); break;
        case Block::pattern: pattern_line(tokens); break;
        }
    }
    if (block_ == Block::sample) error(sample_.line, "sample " + std::to_string(sample_.number) + " has no `end`");
    if (block_ == Block::pattern)
        error(pattern_.line, "pattern " + std::to_string(pattern_.number) + " has no `end`");
    check_song();
    ParseResult r;
    r.errors = std::move(errors_);
    r.song = std::move(song_);
    return r;
}

std::optional<int> Parser::int_arg(const std::vector<Token>& t, size_t i, long lo, long hi, const char* what) {
    if (i >= t.size()) {
        error(line_, std::string("`") + t[0].text + "` needs " + what);
        return std::nullopt;
    }
    const auto v = parse_int(t[i].text);
    if (!v || *v < lo || *v > hi) {
        error(line_, std::string("bad ") + what + " '" + t[i].text + "' (" + std::to_string(lo) + " to " +
                         std::to_string(hi) + ")");
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

std::optional<double> Parser::double_arg(const std::vector<Token>& t, size_t i, const char* what) {
    if (i >= t.size()) {
        error(line_, std::string("`") + t[0].text + "` needs " + what);
        return std::nullopt;
    }
    const auto v = parse_double(t[i].text);
    if (!v) error(line_, std::string("bad ") + what + " '" + t[i].text + "'");
    return v;
}

void Parser::top_level(const std::vector<Token>& t) {
    const std::string head = lower(t[0].text);
    if (head == "title") {
        if (t.size() != 2) return error(line_, "`title` takes one quoted string");
        if (t[1].text.size() > 20) return error(line_, "the title is longer than 20 characters");
        song_.title = t[1].text;
    } else if (head == "layout") {
        if (t.size() != 2) return error(line_, "`layout` takes one of M.K., FLT4, 6CHN, 8CHN, OCTA, 15");
        if (layout_seen_) return error(line_, "the layout is given twice");
        const LayoutInfo* info = find_layout(t[1].text);
        if (!info) return error(line_, "unknown layout '" + t[1].text + "' (M.K., FLT4, 6CHN, 8CHN, OCTA or 15)");
        if (!song_.patterns.empty() || !patterns_.empty())
            return error(line_, "the layout must come before the patterns");
        song_.layout = info->layout;
        layout_seen_ = true;
    } else if (head == "restart") {
        if (t.size() != 2) return error(line_, "`restart` takes one position");
        if (auto v = int_arg(t, 1, 0, 127, "restart position")) {
            song_.restart = *v;
            restart_line_ = line_;
        }
    } else if (head == "order") {
        if (t.size() < 2) return error(line_, "`order` needs at least one pattern number");
        if (!order_line_) order_line_ = line_;
        for (size_t i = 1; i < t.size(); ++i) {
            if (auto v = int_arg(t, i, 0, 254, "pattern number")) song_.order.push_back(*v);
        }
    } else if (head == "sample") {
        sample_ = SampleRecipe{};
        length_.reset();
        loop_start_.reset();
        loop_length_.reset();
        xfade_.reset();
        sample_.line = line_;
        block_ = Block::sample;
        const int slots = layout_info(song_.layout).sample_slots;
        if (auto v = int_arg(t, 1, 1, 31, "sample number")) sample_.number = *v;
        if (sample_.number > slots)
            error(line_, "sample " + std::to_string(sample_.number) + " does not exist in a layout of " +
                             std::to_string(slots) + " samples");
        if (t.size() >= 3) {
            if (t[2].text.size() > 22) error(line_, "the sample name is longer than 22 characters");
            sample_.name = t[2].text;
        }
        if (t.size() > 3) error(line_, "`sample` takes a number and a quoted name");
    } else if (head == "pattern") {
        pattern_ = Pattern{};
        pattern_.line = line_;
        pattern_ok_ = true;
        block_ = Block::pattern;
        if (auto v = int_arg(t, 1, 0, 254, "pattern number")) pattern_.number = *v;
        else pattern_ok_ = false;
        if (t.size() > 3) error(line_, "`pattern` takes a number and a quoted name");  // the name is a comment
    } else {
        error(line_, "unknown statement '" + t[0].text + "'");
    }
}

std::optional<Motion> Parser::parse_motion(const std::string& s, bool hz) {
    auto value = [&](std::string_view v) { return hz ? parse_hz(v) : parse_double(v); };
    const size_t c1 = s.find(':');
    if (c1 == std::string::npos) {
        if (auto v = value(s)) return Motion{*v, *v, 0.0};
        return std::nullopt;
    }
    const size_t c2 = s.find(':', c1 + 1);
    if (c2 == std::string::npos) return std::nullopt;
    const auto a = value(std::string_view(s).substr(0, c1));
    const auto b = value(std::string_view(s).substr(c1 + 1, c2 - c1 - 1));
    const auto time = parse_ms(std::string_view(s).substr(c2 + 1));
    if (!a || !b || !time || *time <= 0) return std::nullopt;
    return Motion{*a, *b, *time};
}

std::optional<Quantity> Parser::parse_quantity(const std::string& s) {
    const std::string l = lower(s);
    if (l.ends_with("ms") || l.ends_with("s")) {
        if (auto ms = parse_ms(l); ms && *ms >= 0) return Quantity{*ms, true, line_};
        return std::nullopt;
    }
    if (auto v = parse_int(l); v && *v >= 0) return Quantity{static_cast<double>(*v), false, line_};
    return std::nullopt;
}

bool Parser::parse_filter_args(const std::vector<Token>& t, size_t first, Filter& f) {
    if (first >= t.size()) {
        error(line_, "`" + t[0].text + "` needs a cutoff frequency");
        return false;
    }
    auto m = parse_motion(t[first].text, true);
    if (!m || m->start <= 0 || m->end <= 0) {
        error(line_, "bad cutoff '" + t[first].text + "' (Hz, or start:end:time)");
        return false;
    }
    f.cutoff_hz = *m;
    for (size_t i = first + 1; i < t.size(); ++i) {
        const std::string& a = t[i].text;
        if (a.rfind("q=", 0) == 0) {
            auto q = parse_double(a.substr(2));
            if (!q || *q <= 0.05 || *q > 40) {
                error(line_, "bad filter q '" + a + "'");
                return false;
            }
            f.q = *q;
        } else {
            error(line_, "unknown filter option '" + a + "'");
            return false;
        }
    }
    return true;
}

bool Parser::parse_layer(const std::vector<Token>& t, Layer& layer) {
    size_t i = 1;
    if (lower(t[0].text) == "noise") {
        layer.wave = Wave::noise;
    } else {
        if (t.size() < 2) {
            error(line_, "`tone` needs a waveform: sine, triangle, saw, square or pulse");
            return false;
        }
        static const std::map<std::string, Wave> waves = {{"sine", Wave::sine},
                                                          {"triangle", Wave::triangle},
                                                          {"saw", Wave::saw},
                                                          {"square", Wave::square},
                                                          {"pulse", Wave::pulse}};
        const auto w = waves.find(lower(t[1].text));
        if (w == waves.end()) {
            error(line_, "unknown waveform '" + t[1].text + "' (sine, triangle, saw, square or pulse)");
            return false;
        }
        layer.wave = w->second;
        i = 2;
    }
    bool ok = true;
    bool sustain_given = false;
    auto bad = [&](const std::string& option) {
        error(line_, "bad value in '" + option + "'");
        ok = false;
    };
    for (; i < t.size(); ++i) {
        const std::string& opt = t[i].text;
        const size_t eq = opt.find('=');
        if (eq == std::string::npos || eq == 0) {
            error(line_, "expected key=value, found '" + opt + "'");
            ok = false;
            continue;
        }
        const std::string key = lower(opt.substr(0, eq));
        const std::string val = opt.substr(eq + 1);
        auto num = [&](double& out, double lo, double hi) {
            auto v = parse_double(val);
            if (!v || *v < lo || *v > hi) bad(opt);
            else out = *v;
        };
        auto ms = [&](double& out) {
            auto v = parse_ms(val);
            if (!v || *v < 0) bad(opt);
            else out = *v;
        };
        if (key == "freq") {
            auto m = parse_motion(val, true);
            if (!m || m->start <= 0 || m->end <= 0) bad(opt);
            else layer.freq_hz = *m;
        } else if (key == "note") {
            auto n = parse_note_any_octave(val);
            if (!n || *n < -12 || *n > 59) bad(opt);
            else layer.cycle_samples = 32.0 * det::exp2((12 - *n) / 12.0);
        } else if (key == "ratio") {
            num(layer.ratio, 1e-3, 64);
        } else if (key == "cents") {
            num(layer.cents, -2400, 2400);
        } else if (key == "amp") {
            num(layer.amp, -16, 16);
        } else if (key == "phase") {
            num(layer.phase, 0, 1);
        } else if (key == "delay") {
            ms(layer.delay_ms);
        } else if (key == "attack") {
            ms(layer.attack_ms);
        } else if (key == "hold") {
            ms(layer.hold_ms);
        } else if (key == "decay") {
            ms(layer.decay_ms);
        } else if (key == "sustain") {
            num(layer.sustain, 0, 1);
            sustain_given = true;
        } else if (key == "duty") {
            num(layer.duty, 0.01, 0.99);
        } else if (key == "pwm") {
            num(layer.pwm_depth, 0, 0.49);
        } else if (key == "pwmrate") {
            auto v = parse_hz(val);
            if (!v || *v < 0) bad(opt);
            else layer.pwm_rate_hz = *v;
        } else if (key == "fm") {
            num(layer.fm_ratio, 0, 64);
        } else if (key == "fmindex") {
            auto m = parse_motion(val, false);
            if (!m) bad(opt);
            else layer.fm_index = *m;
        } else if (key == "rate") {
            auto v = parse_hz(val);
            if (!v || *v <= 0) bad(opt);
            else layer.noise_rate_hz = *v;
        } else if (key == "seed") {
            auto v = parse_int(val);
            if (!v || *v < 0 || *v > 0xFFFFFFFFL) bad(opt);
            else layer.seed = static_cast<uint32_t>(*v);
        } else if (key == "lowpass" || key == "highpass" || key == "bandpass") {
            Filter f;
            f.kind = key == "lowpass"    ? FilterKind::lowpass
                     : key == "highpass" ? FilterKind::highpass
                                         : FilterKind::bandpass;
            auto m = parse_motion(val, true);
            if (!m || m->start <= 0 || m->end <= 0) bad(opt);
            else {
                f.cutoff_hz = *m;
                layer.filters.push_back(f);
            }
        } else if (key == "q") {
            if (layer.filters.empty()) {
                error(line_, "'q=' must follow a filter option");
                ok = false;
            } else {
                num(layer.filters.back().q, 0.05, 40);
            }
        } else {
            error(line_, "unknown option '" + key + "'");
            ok = false;
        }
    }
    if (layer.decay_ms > 0 && !sustain_given) layer.sustain = 0.0;  // a decay without a sustain dies away
    if (layer.wave == Wave::noise && (layer.freq_hz || layer.cycle_samples > 0)) {
        error(line_, "noise has no pitch; use rate= to hold its values");
        ok = false;
    }
    return ok;
}

void Parser::sample_line(const std::vector<Token>& t) {
    const std::string head = lower(t[0].text);
    auto one_arg = [&]() {
        if (t.size() != 2) {
            error(line_, "`" + t[0].text + "` takes one value");
            return false;
        }
        return true;
    };
    if (head == "tone" || head == "noise") {
        Layer layer;
        if (parse_layer(t, layer)) sample_.layers.push_back(std::move(layer));
    } else if (head == "rate" || head == "pitch") {
        if (!one_arg()) return;
        const auto n = parse_note_any_octave(t[1].text);
        if (head == "rate") {
            if (!n || *n < 0 || *n >= note_count)
                return error(line_, "bad rate note '" + t[1].text + "' (C-1 to B-3)");
            sample_.rate_note = *n;
        } else {
            if (!n || *n < -12 || *n > 59) return error(line_, "bad pitch note '" + t[1].text + "' (C-0 to B-5)");
            sample_.pitch_cycle = 32.0 * det::exp2((12 - *n) / 12.0);
        }
    } else if (head == "length" || head == "xfade") {
        if (!one_arg()) return;
        auto q = parse_quantity(t[1].text);
        if (!q) return error(line_, "bad " + head + " '" + t[1].text + "' (bytes, or a time in ms or s)");
        (head == "length" ? length_ : xfade_) = q;
    } else if (head == "loop") {
        if (t.size() != 3) return error(line_, "`loop` takes a start and a length");
        auto a = parse_quantity(t[1].text);
        auto b = parse_quantity(t[2].text);
        if (!a || !b) return error(line_, "bad loop (bytes, or times in ms or s)");
        loop_start_ = a;
        loop_length_ = b;
    } else if (head == "volume") {
        if (!one_arg()) return;
        if (auto v = int_arg(t, 1, 0, 64, "volume")) sample_.volume = *v;
    } else if (head == "finetune") {
        if (!one_arg()) return;
        if (auto v = int_arg(t, 1, -8, 7, "finetune")) sample_.finetune = *v;
    } else if (head == "normalize") {
        if (!one_arg()) return;
        if (lower(t[1].text) == "off") sample_.normalize = 0.0;
        else if (auto v = double_arg(t, 1, "peak level"); v && *v > 0 && *v <= 1) sample_.normalize = *v;
        else if (v) error(line_, "the peak level is a fraction of full scale, above 0 and at most 1");
    } else if (head == "fadeout") {
        if (!one_arg()) return;
        auto v = parse_ms(t[1].text);
        if (!v || *v < 0) return error(line_, "bad fade-out time '" + t[1].text + "'");
        sample_.fadeout_ms = *v;
    } else if (head == "lowpass" || head == "highpass" || head == "bandpass") {
        PostStep step;
        step.kind = PostStep::Kind::filter;
        step.filter.kind = head == "lowpass"    ? FilterKind::lowpass
                           : head == "highpass" ? FilterKind::highpass
                                                : FilterKind::bandpass;
        if (parse_filter_args(t, 1, step.filter)) sample_.post.push_back(step);
    } else if (head == "drive" || head == "gain") {
        if (!one_arg()) return;
        auto v = double_arg(t, 1, head == "drive" ? "drive" : "gain");
        if (!v) return;
        if (*v <= 0 || *v > 100) return error(line_, "`" + head + "` takes a factor above 0 and at most 100");
        PostStep step;
        step.kind = head == "drive" ? PostStep::Kind::drive : PostStep::Kind::gain;
        step.amount = *v;
        sample_.post.push_back(step);
    } else {
        error(line_, "unknown sample setting '" + t[0].text + "'");
    }
}

void Parser::finish_sample() {
    SampleRecipe& s = sample_;
    const double rate = note_rate(s.rate_note);
    auto bytes = [&](const Quantity& q) {
        return q.is_time ? static_cast<int>(q.value * rate / 1000.0 + 0.5) : static_cast<int>(q.value);
    };
    auto even = [](int v) { return v + (v & 1); };
    bool ok = true;
    if (loop_start_) {
        s.loop_start = bytes(*loop_start_) & ~1;
        s.loop_length = even(bytes(*loop_length_));
        if (s.loop_length < 4) {
            error(loop_start_->line, "a loop must be at least 4 bytes long");
            ok = false;
        }
    }
    if (length_) {
        s.length = even(bytes(*length_));
    } else if (s.loop_length > 0) {
        s.length = s.loop_start + s.loop_length;
    } else {
        error(s.line, "sample " + std::to_string(s.number) + " needs a `length` (or a `loop`)");
        ok = false;
    }
    if (ok && s.length < 6) {
        error(length_ ? length_->line : s.line, "a sample must be at least 6 bytes long");
        ok = false;
    }
    if (ok && s.length > max_sample_bytes) {
        error(length_ ? length_->line : s.line, "sample " + std::to_string(s.number) + " is " +
                                                    std::to_string(s.length) + " bytes; at most " +
                                                    std::to_string(max_sample_bytes) + " fit");
        ok = false;
    }
    if (ok && s.loop_length > 0 && s.loop_start + s.loop_length != s.length) {
        error(loop_start_->line, "the loop ends at byte " + std::to_string(s.loop_start + s.loop_length) +
                                     " but the sample is " + std::to_string(s.length) +
                                     " bytes; the loop must end where the sample ends");
        ok = false;
    }
    if (xfade_) s.xfade = even(bytes(*xfade_));
    if (s.layers.empty()) {
        error(s.line, "sample " + std::to_string(s.number) + " has no `tone` or `noise` layer");
        ok = false;
    }
    for (size_t i = 0; i < s.layers.size(); ++i) {
        Layer& l = s.layers[i];
        if (l.wave != Wave::noise && !l.freq_hz && l.cycle_samples == 0) l.cycle_samples = s.pitch_cycle;
        if (l.seed == 0) l.seed = static_cast<uint32_t>(s.number * 7919 + static_cast<int>(i) * 104729 + 1);
    }
    if (samples_.count(s.number)) {
        error(s.line, "sample " + std::to_string(s.number) + " is defined twice");
        ok = false;
    }
    if (ok && s.number >= 1) samples_[s.number] = std::move(s);
}

void Parser::pattern_line(const std::vector<Token>& t) {
    const int channels = layout_info(song_.layout).channels;
    std::vector<std::string> fields;
    size_t first = 0;
    // An optional leading row number (decimal) is checked against the row count.
    if (!t[0].text.empty() && t[0].text.size() <= 2 && std::all_of(t[0].text.begin(), t[0].text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        })) {
        const int row = static_cast<int>(*parse_int(t[0].text));
        const int expected = static_cast<int>(pattern_.row_lines.size());
        if (row != expected) {
            error(line_, "row number " + t[0].text + " where row " + std::to_string(expected) + " comes");
            pattern_ok_ = false;
        }
        first = 1;
    }
    for (size_t i = first; i < t.size(); ++i) {
        if (t[i].text == "|") continue;
        fields.push_back(t[i].text);
    }
    pattern_.row_lines.push_back(line_);
    if (fields.size() != static_cast<size_t>(channels) * 3) {
        error(line_, "a row has " + std::to_string(channels) + " cells of note, sample and effect (" +
                         std::to_string(channels * 3) + " fields); this one has " + std::to_string(fields.size()));
        pattern_ok_ = false;
        return;
    }
    const int slots = layout_info(song_.layout).sample_slots;
    for (int c = 0; c < channels; ++c) {
        Cell cell;
        const std::string& note = fields[c * 3];
        const std::string& smp = fields[c * 3 + 1];
        const std::string& eff = fields[c * 3 + 2];
        if (!is_empty_field(note, 3)) {
            const auto n = parse_note_any_octave(note);
            if (!n) {
                error(line_, "bad note '" + note + "' (like C-2 or D#3, or --- for none)");
                pattern_ok_ = false;
            } else if (*n < 0 || *n >= note_count) {
                error(line_, "note " + note + " is outside the three octaves C-1 to B-3");
                pattern_ok_ = false;
            } else {
                cell.period = static_cast<uint16_t>(note_period(*n));
            }
        }
        if (!is_empty_field(smp, 2) && smp != "00") {
            const auto v = smp.size() == 2 ? parse_int(smp) : std::nullopt;
            if (!v || *v < 1 || *v > slots) {
                error(line_,
                      "bad sample number '" + smp + "' (01 to " + std::to_string(slots) + ", or .. for none)");
                pattern_ok_ = false;
            } else {
                cell.sample = static_cast<uint8_t>(*v);
            }
        }
        if (!is_empty_field(eff, 3)) {
            const int d0 = eff.size() == 3 ? hex_digit(eff[0]) : -1;
            const int d1 = eff.size() == 3 ? hex_digit(eff[1]) : -1;
            const int d2 = eff.size() == 3 ? hex_digit(eff[2]) : -1;
            if (d0 < 0 || d1 < 0 || d2 < 0) {
                error(line_, "unknown effect '" + eff + "' (a command 0-F and two hex digits, or ... for none)");
                pattern_ok_ = false;
            } else if (!player_plays(d0, d1 * 16 + d2)) {
                error(line_,
                      "effect " + eff + ": " + effect_name(d0, d1 * 16 + d2) + " is not played by the player");
                pattern_ok_ = false;
            } else if (d0 == 0xD && (d1 > 9 || d2 > 9 || d1 * 10 + d2 > 63)) {
                error(line_, "pattern break " + eff + " names no row: the parameter is a decimal row 00 to 63");
                pattern_ok_ = false;
            } else {
                cell.effect = static_cast<uint8_t>(d0);
                cell.param = static_cast<uint8_t>(d1 * 16 + d2);
                if (d0 == 0xB) jumps_.push_back({line_, cell.param});
            }
        }
        pattern_.cells.push_back(cell);
    }
}

void Parser::finish_pattern() {
    const int rows = static_cast<int>(pattern_.row_lines.size());
    if (rows != rows_per_pattern) {
        error(line_, "pattern " + std::to_string(pattern_.number) + " has " + std::to_string(rows) +
                         " rows; a pattern has exactly 64");
        pattern_ok_ = false;
    }
    if (patterns_.count(pattern_.number)) {
        error(pattern_.line, "pattern " + std::to_string(pattern_.number) + " is defined twice");
        pattern_ok_ = false;
    }
    if (pattern_ok_) patterns_[pattern_.number] = std::move(pattern_);
}

void Parser::check_song() {
    const bool had_errors = !errors_.empty();
    if (song_.order.empty()) {
        error(0, "the song has no `order` list");
    } else if (song_.order.size() > 128) {
        error(order_line_,
              "the order list has " + std::to_string(song_.order.size()) + " positions; at most 128 fit");
    }
    if (!song_.order.empty() && song_.restart >= static_cast<int>(song_.order.size()))
        error(restart_line_, "restart position " + std::to_string(song_.restart) + " is past the last position " +
                                 std::to_string(song_.order.size() - 1));
    for (const Jump& j : jumps_)
        if (!song_.order.empty() && j.target >= static_cast<int>(song_.order.size()))
            error(j.line, "position jump to " + std::to_string(j.target) + ", but the song has " +
                              std::to_string(song_.order.size()) + " positions");
    int highest = -1;
    for (int p : song_.order) highest = std::max(highest, p);
    std::set<int> reported;
    for (int p : song_.order) {
        if (!patterns_.count(p) && !reported.count(p) && !had_errors) {
            error(order_line_, "pattern " + std::to_string(p) + " is in the order list but not defined");
            reported.insert(p);
        }
    }
    for (int p = 0; p <= highest; ++p) {
        if (!patterns_.count(p) && !reported.count(p) && !had_errors)
            error(0, "pattern " + std::to_string(p) + " is missing: the module stores patterns 0 to " +
                         std::to_string(highest) + " without gaps");
    }
    for (const auto& [n, p] : patterns_) {
        if (n > highest && !song_.order.empty())
            error(p.line,
                  "pattern " + std::to_string(n) + " is not in the order list, so the module cannot hold it");
    }
    const int channels = layout_info(song_.layout).channels;
    for (const auto& [n, p] : patterns_) {
        for (size_t i = 0; i < p.cells.size(); ++i) {
            const int s = p.cells[i].sample;
            if (s && !samples_.count(s))
                error(p.row_lines[i / channels], "sample " + std::to_string(s) + " is not defined");
        }
    }
    for (auto& [n, s] : samples_) song_.samples.push_back(std::move(s));
    for (auto& [n, p] : patterns_) song_.patterns.push_back(std::move(p));
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
}

}  // namespace

ParseResult parse_song(std::string_view text, const std::string& file_name) {
    return Parser(text, file_name).run();
}

}  // namespace modc
