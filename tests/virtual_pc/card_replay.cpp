// Card writes replayed into the card as built and into a reference of the card's sound.
#include "card_replay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "platform/host/devices/gf1_card.h"

namespace {
struct Collect : AudioSink {
    std::vector<int16_t> samples;
    void on_audio(const int16_t* lr, size_t frames, uint32_t) override {
        samples.insert(samples.end(), lr, lr + frames * 2);
    }
};

// The card's sound as defined: each frame, every active voice in order adds
// its interpolated sample at its gains and then moves; the sums are clamped
// and rounded. Voice registers come from the card after each write.
class ReferenceCard {
public:
    explicit ReferenceCard(const Gf1Card& card) : card_(card) {}

    void take_voices() {
        for (int v = 0; v < Gf1Card::voice_count; ++v) voices_[v] = card_.voice(v);
    }

    void render(uint64_t frames, std::vector<int16_t>& out) {
        for (uint64_t f = 0; f < frames; ++f) {
            float left = 0, right = 0;
            if (card_.playing()) {
                for (int v = 0; v < card_.active_voices(); ++v) {
                    Gf1Voice& voice = voices_[v];
                    float s = static_cast<float>(sample(voice.position));
                    left += s * voice.gain_left;
                    right += s * voice.gain_right;
                    if (voice.running()) voice.step_position();
                    if (voice.ramping()) voice.step_ramp();
                }
            }
            bool audible = card_.playing() && !card_.muted();
            out.push_back(audible ? output(left) : 0);
            out.push_back(audible ? output(right) : 0);
        }
    }

    // The first voice whose state is not the card's, described; empty if none.
    std::string difference() const {
        for (int v = 0; v < Gf1Card::voice_count; ++v) {
            const Gf1Voice &a = card_.voice(v), &b = voices_[v];
            std::ostringstream d;
            auto field = [&](const char* name, auto card_value, auto reference_value) {
                if (card_value != reference_value)
                    d << "voice " << v << " " << name << ": card " << +card_value << ", reference "
                      << +reference_value << "; ";
            };
            field("control", a.control, b.control);
            field("position", a.position, b.position);
            field("volume", a.volume, b.volume);
            field("ramp_control", a.ramp_control, b.ramp_control);
            field("ramp_wait", a.ramp_wait, b.ramp_wait);
            field("gain_left", a.gain_left, b.gain_left);
            field("gain_right", a.gain_right, b.gain_right);
            if (!d.str().empty()) return d.str();
        }
        return {};
    }

private:
    int sample(uint32_t position) const {
        uint32_t a = position >> 9;
        int fraction = static_cast<int>(position & 511);
        int s0 = static_cast<int8_t>(card_.memory_byte(a));
        int s1 = static_cast<int8_t>(card_.memory_byte(a + 1));
        return s0 * 512 + (s1 - s0) * fraction;
    }
    static int16_t output(float x) { return static_cast<int16_t>(std::lrint(std::clamp(x, -32768.0f, 32767.0f))); }

    const Gf1Card& card_;
    std::array<Gf1Voice, Gf1Card::voice_count> voices_{};
};
}  // namespace

CardReplay replay(const std::vector<CardWrite>& writes, uint64_t total_frames, uint16_t base) {
    MachineTime time;  // stays at 0: the card renders only what it is told to
    PortBus bus;
    Gf1Card card(time);
    card.attach(bus, base);
    Collect sink;
    card.set_sink(&sink);
    ReferenceCard reference(card);
    reference.take_voices();
    CardReplay out;
    auto render_to = [&](uint64_t frame) {
        if (frame <= card.frames_rendered()) return;
        uint64_t frames = frame - card.frames_rendered();
        card.render(static_cast<int64_t>(frames));
        reference.render(frames, out.reference);
        if (out.first_difference.empty()) {
            std::string d = reference.difference();
            if (!d.empty()) out.first_difference = "at frame " + std::to_string(frame) + ": " + d;
        }
    };
    for (const CardWrite& w : writes) {
        render_to(w.frame);
        if (w.wide) bus.out16(w.port, w.value);
        else bus.out8(w.port, static_cast<uint8_t>(w.value));
        reference.take_voices();
    }
    render_to(total_frames);
    card.flush();
    out.card = std::move(sink.samples);
    return out;
}

std::vector<int16_t> replay_on_clock(const std::vector<CardWrite>& writes, uint64_t total_frames, uint16_t base) {
    MachineTime time;
    PortBus bus;
    Gf1Card card(time);
    card.attach(bus, base);
    Collect sink;
    card.set_sink(&sink);
    // When frame `frame` (counted over the whole run) begins, at the rate
    // set last: from the time and frame count of that change.
    Nanoseconds origin = 0;
    uint64_t origin_frame = 0;
    int voices = 14;  // the card's own until told otherwise
    auto begins = [&](uint64_t frame) {
        return origin + event_time(static_cast<int64_t>(frame - origin_frame), voices * nanoseconds_per_second,
                                   Gf1Card::chip_slots_hz);
    };
    constexpr Nanoseconds before_the_frame = 1000;  // frames last 22 us or more
    uint8_t selected = 0;
    for (const CardWrite& w : writes) {
        // Landing on frame w.frame: frames before it have begun, it has not.
        time.now = std::max(time.now, begins(w.frame) - before_the_frame);
        if (w.wide) bus.out16(w.port, w.value);
        else bus.out8(w.port, static_cast<uint8_t>(w.value));
        uint16_t offset = static_cast<uint16_t>(w.port - base);
        if (offset == gf1::register_select) selected = static_cast<uint8_t>(w.value);
        if (offset == gf1::data_high && selected == gf1::active_voices) {
            origin = time.now;
            origin_frame = w.frame;
            voices = card.active_voices();
        }
    }
    time.now = std::max(time.now, begins(total_frames));
    card.flush();
    return std::move(sink.samples);
}
