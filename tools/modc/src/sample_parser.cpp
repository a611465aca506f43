// A sample block's statements: its rate and pitch, sizes and loop, level,
// layers and the steps on their sum; and its checks at the end.
#include "sample_parser.h"

#include "layer_parser.h"
#include "player_tables.h"

namespace modc {

void SampleBlock::begin(const Tokens& t, int slots) {
    sample_ = SampleRecipe{};
    length_.reset();
    loop_start_.reset();
    loop_length_.reset();
    xfade_.reset();
    sample_.line = log_.line();
    if (auto v = int_arg(t, 1, 1, 31, "sample number", log_)) sample_.number = *v;
    if (sample_.number > slots)
        log_.add("sample " + std::to_string(sample_.number) + " does not exist in a layout of " +
                 std::to_string(slots) + " samples");
    if (t.size() >= 3) {
        if (t[2].text.size() > 22) log_.add("the sample name is longer than 22 characters");
        sample_.name = t[2].text;
    }
    if (t.size() > 3) log_.add("`sample` takes a number and a quoted name");
}

void SampleBlock::report_no_end() {
    log_.add(sample_.line, "sample " + std::to_string(sample_.number) + " has no `end`");
}

void SampleBlock::statement(const Tokens& t) {
    const std::string head = lower(t[0].text);
    if (head == "tone" || head == "noise") {
        if (std::optional<Layer> layer = parse_layer(t, log_)) sample_.layers.push_back(std::move(*layer));
    } else if (filter_kind(head) || head == "drive" || head == "gain") {
        post_step(head, t);
    } else {
        setting(head, t);
    }
}

bool SampleBlock::one_value(const Tokens& t) {
    if (t.size() == 2) return true;
    log_.add("`" + t[0].text + "` takes one value");
    return false;
}

void SampleBlock::setting(const std::string& head, const Tokens& t) {
    if (head == "rate" || head == "pitch") {
        if (!one_value(t)) return;
        const auto n = parse_note(t[1].text);
        if (head == "rate") {
            if (!n || *n < 0 || *n >= note_count) return log_.add("bad rate note '" + t[1].text + "' (C-1 to B-3)");
            sample_.rate_note = *n;
        } else {
            const auto cycle = n ? pitch_cycle(*n) : std::nullopt;
            if (!cycle) return log_.add("bad pitch note '" + t[1].text + "' (C-0 to B-5)");
            sample_.pitch_cycle = *cycle;
        }
    } else if (head == "length" || head == "xfade") {
        if (!one_value(t)) return;
        auto q = parse_quantity(t[1].text, log_.line());
        if (!q) return log_.add("bad " + head + " '" + t[1].text + "' (bytes, or a time in ms or s)");
        (head == "length" ? length_ : xfade_) = q;
    } else if (head == "loop") {
        if (t.size() != 3) return log_.add("`loop` takes a start and a length");
        auto a = parse_quantity(t[1].text, log_.line());
        auto b = parse_quantity(t[2].text, log_.line());
        if (!a || !b) return log_.add("bad loop (bytes, or times in ms or s)");
        loop_start_ = a;
        loop_length_ = b;
    } else if (head == "volume") {
        if (!one_value(t)) return;
        if (auto v = int_arg(t, 1, 0, 64, "volume", log_)) sample_.volume = *v;
    } else if (head == "finetune") {
        if (!one_value(t)) return;
        if (auto v = int_arg(t, 1, -8, 7, "finetune", log_)) sample_.finetune = *v;
    } else if (head == "normalize") {
        if (!one_value(t)) return;
        if (lower(t[1].text) == "off") sample_.normalize = 0.0;
        else if (auto v = double_arg(t, 1, "peak level", log_); v && *v > 0 && *v <= 1) sample_.normalize = *v;
        else if (v) log_.add("the peak level is a fraction of full scale, above 0 and at most 1");
    } else if (head == "fadeout") {
        if (!one_value(t)) return;
        auto v = parse_ms(t[1].text);
        if (!v || *v < 0) return log_.add("bad fade-out time '" + t[1].text + "'");
        sample_.fadeout_ms = *v;
    } else {
        log_.add("unknown sample setting '" + t[0].text + "'");
    }
}

// A filter, drive or gain on the sum of the layers, in the order written.
void SampleBlock::post_step(const std::string& head, const Tokens& t) {
    PostStep step;
    if (const std::optional<FilterKind> kind = filter_kind(head)) {
        step.kind = PostStep::Kind::filter;
        step.filter.kind = *kind;
        if (filter_arguments(t, step.filter)) sample_.post.push_back(step);
        return;
    }
    if (!one_value(t)) return;
    auto v = double_arg(t, 1, head == "drive" ? "drive" : "gain", log_);
    if (!v) return;
    if (*v <= 0 || *v > 100) return log_.add("`" + head + "` takes a factor above 0 and at most 100");
    step.kind = head == "drive" ? PostStep::Kind::drive : PostStep::Kind::gain;
    step.amount = *v;
    sample_.post.push_back(step);
}

// CUTOFF [q=Q] after the filter's name.
bool SampleBlock::filter_arguments(const Tokens& t, Filter& f) {
    if (t.size() < 2) {
        log_.add("`" + t[0].text + "` needs a cutoff frequency");
        return false;
    }
    auto m = parse_motion(t[1].text, true);
    if (!m || m->start <= 0 || m->end <= 0) {
        log_.add("bad cutoff '" + t[1].text + "' (Hz, or start:end:time)");
        return false;
    }
    f.cutoff_hz = *m;
    for (size_t i = 2; i < t.size(); ++i) {
        const std::string& a = t[i].text;
        if (a.rfind("q=", 0) != 0) {
            log_.add("unknown filter option '" + a + "'");
            return false;
        }
        auto q = parse_double(a.substr(2));
        if (!q || *q <= 0.05 || *q > 40) {
            log_.add("bad filter q '" + a + "'");
            return false;
        }
        f.q = *q;
    }
    return true;
}

// The length and the loop in bytes at the sample's rate, even, and checked.
bool SampleBlock::check_sizes() {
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
            log_.add(loop_start_->line, "a loop must be at least 4 bytes long");
            ok = false;
        }
    }
    if (length_) {
        s.length = even(bytes(*length_));
    } else if (s.loop_length > 0) {
        s.length = s.loop_start + s.loop_length;
    } else {
        log_.add(s.line, "sample " + std::to_string(s.number) + " needs a `length` (or a `loop`)");
        ok = false;
    }
    const int length_line = length_ ? length_->line : s.line;
    if (ok && s.length < 6) {
        log_.add(length_line, "a sample must be at least 6 bytes long");
        ok = false;
    }
    if (ok && s.length > max_sample_bytes) {
        log_.add(length_line, "sample " + std::to_string(s.number) + " is " + std::to_string(s.length) +
                                  " bytes; at most " + std::to_string(max_sample_bytes) + " fit");
        ok = false;
    }
    if (ok && s.loop_length > 0 && s.loop_start + s.loop_length != s.length) {
        log_.add(loop_start_->line, "the loop ends at byte " + std::to_string(s.loop_start + s.loop_length) +
                                        " but the sample is " + std::to_string(s.length) +
                                        " bytes; the loop must end where the sample ends");
        ok = false;
    }
    if (xfade_) s.xfade = even(bytes(*xfade_));
    return ok;
}

void SampleBlock::finish(std::map<int, SampleRecipe>& samples) {
    SampleRecipe& s = sample_;
    bool ok = check_sizes();
    if (s.layers.empty()) {
        log_.add(s.line, "sample " + std::to_string(s.number) + " has no `tone` or `noise` layer");
        ok = false;
    }
    for (size_t i = 0; i < s.layers.size(); ++i) {
        Layer& l = s.layers[i];
        if (l.wave != Wave::noise && !l.freq_hz && l.cycle_samples == 0) l.cycle_samples = s.pitch_cycle;
        if (l.seed == 0) l.seed = static_cast<uint32_t>(s.number * 7919 + static_cast<int>(i) * 104729 + 1);
    }
    if (samples.count(s.number)) {
        log_.add(s.line, "sample " + std::to_string(s.number) + " is defined twice");
        ok = false;
    }
    if (ok && s.number >= 1) samples[s.number] = std::move(s);
}

}  // namespace modc
