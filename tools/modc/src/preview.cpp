#include "preview.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "player_tables.h"

namespace modc {

namespace {

constexpr double interrupt_rate = 1193182.0 / 1193.0;
constexpr uint16_t volume_floor = 0x4E20;

struct SampleInfo {
    uint32_t start = 0;
    uint16_t length = 0, volume = 0, finetune = 0, loop_start = 0, loop_length = 0;
};

struct Channel {
    uint32_t sample_start = 0;
    uint16_t frequency = 0, volume = 0, applied_volume = 0, finetune = 0;
    uint16_t loop_start = 0, loop_length = 0, sample_end = 0, period = 0;
    uint8_t effect = 0, effect_param = 0, vibrato_position = 0, vibrato_depth = 0, vibrato_speed = 0;
    uint16_t note_period = 0, porta_speed = 0, tick_in_row = 0, sample = 0, previous_sample = 0;
    uint16_t arpeggio_periods[3] = {0, 0, 0};
    uint16_t arpeggio_step = 0, voice_action = 0, voice_mode = 0, sample_offset = 0;
};

// One GF1 voice, reduced to what is heard.
struct Voice {
    uint32_t position = 0;  // byte address << 9, plus a 9-bit fraction
    uint32_t loop_start = 0, end = 0;  // byte addresses
    bool looping = false;
    bool stopped = true;
    int volume = volume_floor >> 4;  // 12-bit
    bool ramping = false, ramp_down = false;
    int ramp_low = 0, ramp_high = 0;
    uint16_t fc = 0;
};

class Player {
public:
    explicit Player(const Module& m) : m_(m) {
        for (size_t s = 0; s < m.samples.size() && s < 31; ++s) {
            const ModuleSample& smp = m.samples[s];
            SampleInfo& info = samples_[s];
            info.finetune = static_cast<uint16_t>(smp.finetune & 15);
            info.volume = static_cast<uint16_t>(smp.volume);
            if (smp.data.size() > 4) {
                info.length = static_cast<uint16_t>(smp.data.size());
                info.start = static_cast<uint32_t>(memory_.size());
                memory_.insert(memory_.end(), smp.data.begin(), smp.data.end());
                memory_.push_back(smp.data.back());
            }
            info.loop_start = static_cast<uint16_t>(smp.loop_start);
            info.loop_length = static_cast<uint16_t>(smp.loop_length);
            if (info.loop_start + info.loop_length > info.length)
                info.loop_length = static_cast<uint16_t>(info.length - info.loop_start);
        }
        memory_.resize(memory_.size() + 2, 0);
        for (int v = 0; v < 4096; ++v) gain_[v] = (1.0 + (v & 0xFF) / 256.0) * std::ldexp(1.0, (v >> 8) - 16);
        static const int pans[3][8] = {{6, 9, 9, 6}, {6, 6, 9, 9, 9, 6}, {6, 6, 9, 9, 9, 9, 6, 6}};
        const int row = m.channels == 4 ? 0 : m.channels == 6 ? 1 : 2;
        for (int c = 0; c < m.channels; ++c) {
            const double p = pans[row][c] / 15.0;
            pan_left_[c] = std::sqrt(1.0 - p);
            pan_right_[c] = std::sqrt(p);
        }
    }

    // One timer interrupt.
    void interrupt() {
        ++interrupts_;
        ++ms_since_tick_;
        const uint32_t before = accumulator_;
        accumulator_ += tempo_increment_;
        if (accumulator_ < before) {
            ms_since_tick_ = 0;
            if (--tick_counter_ == 0) row_tick();
            else effect_tick();
        } else if (ms_since_tick_ == 4) {
            fade_phase();
        } else if (ms_since_tick_ == 5) {
            voice_phase();
        }
    }

    // One output frame of the card, added into left and right.
    void frame(double& left, double& right, unsigned mute_mask) {
        for (int c = 0; c < m_.channels; ++c) {
            Voice& v = voices_[c];
            const uint32_t at = std::min<uint32_t>(v.position >> 9, static_cast<uint32_t>(memory_.size() - 2));
            const double a = memory_[at], b = memory_[at + 1];
            const double s = (a + (b - a) * (v.position & 511) / 512.0) / 128.0 * gain_[v.volume];
            if (!(mute_mask >> c & 1)) {
                left += s * pan_left_[c];
                right += s * pan_right_[c];
            }
            if (v.ramping) {
                if (v.ramp_down) {
                    v.volume -= 63;
                    if (v.volume <= v.ramp_low) v.volume = v.ramp_low, v.ramping = false;
                } else {
                    v.volume += 63;
                    if (v.volume >= v.ramp_high) v.volume = v.ramp_high, v.ramping = false;
                }
            }
            if (!v.stopped) {
                v.position += v.fc >> 1;
                if ((v.position >> 9) >= v.end) {
                    if (v.looping) {
                        v.position = (v.loop_start << 9) + (v.position - (v.end << 9));
                    } else {
                        v.position = v.end << 9;
                        v.stopped = true;
                    }
                }
            }
        }
    }

    // Set on the row tick that plays a (position, row) already played.
    bool looped_ = false;
    long loop_target_interrupt_ = 0;
    long first_row_interrupt_ = -1;
    long restart_interrupt_ = -1;  // when play first ran past the last position
    long interrupts_ = 0;

private:
    uint16_t freq(int period) const { return frequency_control(std::min(period, 907)); }
    uint16_t tuned(int finetune, int period) const {
        return finetune_periods[finetune][period_note_index(period)];
    }
    uint16_t row_min(const Channel& ch) const { return finetune_periods[ch.finetune][35]; }
    uint16_t row_max(const Channel& ch) const { return finetune_periods[ch.finetune][0]; }
    uint16_t level(int volume) const { return volume_table[(volume * master_volume_ + 32) / 64]; }

    void row_tick() {
        if (first_row_interrupt_ < 0) first_row_interrupt_ = interrupts_;
        tick_counter_ = speed_;
        if (row_ >= 64) {
            if ((order_position_ & 0xFF) >= m_.song_length) {
                order_position_ = m_.restart < 120 ? m_.restart : 0;
                if (restart_interrupt_ < 0) restart_interrupt_ = interrupts_;
            }
            const int p = m_.order[order_position_ & 0x7F];
            row_ = break_row_;
            row_cursor_ = (static_cast<uint32_t>(p) * 64 + break_row_) * m_.channels * 4;
            break_row_ = 0;
            ++order_position_;
        }
        const int key = ((order_position_ - 1) & 0x7F) * 64 + (row_ & 63);
        if (!looped_ && first_seen_[key] >= 0) {
            looped_ = true;
            loop_target_interrupt_ = first_seen_[key];
        }
        if (!looped_) first_seen_[key] = interrupts_;
        for (int c = 0; c < m_.channels; ++c) decode(channels_[c], row_cursor_ + 4 * c);
        ++row_;
        row_cursor_ += m_.channels * 4;
    }

    void decode(Channel& ch, uint32_t at) {
        uint8_t cell[4] = {0, 0, 0, 0};
        if (at + 4 <= m_.patterns.size()) std::copy_n(m_.patterns.begin() + at, 4, cell);
        const int s = (cell[0] & 0xF0) | (cell[2] >> 4);
        const int period = (cell[0] & 0x0F) << 8 | cell[1];
        const int effect = cell[2] & 0x0F;
        const int param = cell[3];
        ch.applied_volume = ch.volume;
        if (s >= 1 && s <= 31) {
            const SampleInfo& info = samples_[s - 1];
            ch.previous_sample = ch.sample;
            ch.sample = static_cast<uint16_t>(s);
            ch.volume = std::min<uint16_t>(info.volume, 63);
            ch.voice_action = 1;
            ch.sample_start = info.start;
            ch.finetune = info.finetune;
            ch.sample_end = info.length;
            ch.loop_start = info.loop_start;
            ch.loop_length = info.loop_length;
            ch.voice_mode = 0;
            if (ch.loop_length > 2) {
                ch.voice_mode = 8;
                const uint16_t loop_end = static_cast<uint16_t>(ch.loop_start + ch.loop_length);
                if (loop_end <= ch.sample_end) ch.sample_end = loop_end;
            }
        }
        if (period) {
            ch.note_period = tuned(ch.finetune, period);
            if (effect == 3 || effect == 5) {
            } else if (effect == 14 && (param >> 4) == 13) {
                ch.voice_action = 0;
            } else {
                ch.voice_action = 2;
                ch.vibrato_position = 0;
                ch.period = ch.note_period;
                ch.frequency = freq(ch.period);
            }
        }
        ch.arpeggio_step = 0;
        ch.effect = static_cast<uint8_t>(effect);
        ch.effect_param = static_cast<uint8_t>(param);
        if (effect >= 7 && !(effect == 14 && ((param >> 4) == 12 || (param >> 4) == 13))) ch.frequency = freq(ch.period);
        row_start(ch, effect, param);
        ch.tick_in_row = 0;
    }

    void row_start(Channel& ch, int effect, int param) {
        const int x = param >> 4, y = param & 15;
        switch (effect) {
            case 0: {
                const int n = period_note_index(ch.period);
                ch.arpeggio_periods[0] = finetune_periods[ch.finetune][n];
                ch.arpeggio_periods[1] = finetune_periods[ch.finetune][std::min(n + x, 35)];
                ch.arpeggio_periods[2] = finetune_periods[ch.finetune][std::min(n + y, 35)];
                break;
            }
            case 3:
                if (param) ch.porta_speed = static_cast<uint16_t>(param);
                ch.effect_param = static_cast<uint8_t>(ch.porta_speed);
                break;
            case 4:
                if (y) ch.vibrato_depth = static_cast<uint8_t>(y);
                if (x) ch.vibrato_speed = static_cast<uint8_t>(x * 16);
                ch.effect_param = ch.vibrato_speed | ch.vibrato_depth;
                break;
            case 9: {
                uint16_t o = static_cast<uint16_t>(param * 256);
                if (o >= ch.sample_end) o = static_cast<uint16_t>(ch.sample_end - 1);
                ch.sample_offset = o;
                break;
            }
            case 0xB:
                row_ = 63;
                order_position_ = param;
                break;
            case 0xC: ch.volume = static_cast<uint16_t>(param >= 64 ? 63 : param); break;
            case 0xD: {
                const int p = param >= 0x64 ? 0x63 : param;
                row_ = 63;
                break_row_ = (p >> 4) * 10 + (p & 15);
                break;
            }
            case 0xE:
                switch (x) {
                    case 1: {
                        const int p = ch.period - y;
                        ch.period = static_cast<uint16_t>(p < row_min(ch) ? row_min(ch) : p);
                        ch.frequency = freq(ch.period);
                        break;
                    }
                    case 2:
                        ch.period = static_cast<uint16_t>(std::min<int>(ch.period + y, row_max(ch)));
                        ch.frequency = freq(ch.period);
                        break;
                    case 0xA: ch.volume = static_cast<uint16_t>(std::min(ch.volume + y, 63)); break;
                    case 0xB: ch.volume = static_cast<uint16_t>(std::max(ch.volume - y, 0)); break;
                    default: break;
                }
                break;
            case 0xF:
                if (param >= 1 && param <= 31) {
                    speed_ = tick_counter_ = param;
                } else if (param >= 32) {
                    const uint32_t h = 2u * param / 5u;
                    const uint32_t high = h * 65536u / 1000u, rem = h * 65536u % 1000u;
                    tempo_increment_ = high << 16 | (rem * 65536u / 1000u);
                }
                break;
            default: break;
        }
    }

    void tone_portamento(Channel& ch, int s) {
        const int t = ch.note_period;
        if (ch.period < t) ch.period = static_cast<uint16_t>(std::min(ch.period + s, t));
        else if (ch.period > t) ch.period = static_cast<uint16_t>(std::max(ch.period - s, t));
        ch.frequency = freq(ch.period);
    }

    void vibrato(Channel& ch, int a, int d) {
        ch.vibrato_position = static_cast<uint8_t>(ch.vibrato_position + 4 * a);
        const int delta = vibrato_table[(ch.vibrato_position / 4) % 32] * d / 128;
        uint16_t q = static_cast<uint16_t>(ch.vibrato_position < 128 ? ch.period - delta : ch.period + delta);
        q = std::clamp(q, row_min(ch), row_max(ch));
        ch.frequency = freq(q);
    }

    static void volume_step(Channel& ch, int delta) { ch.volume = static_cast<uint16_t>(std::clamp(ch.volume + delta, 0, 63)); }

    void effect_tick() {
        for (int c = 0; c < m_.channels; ++c) {
            Channel& ch = channels_[c];
            ch.applied_volume = ch.volume;
            ++ch.tick_in_row;
            if (++ch.arpeggio_step == 3) ch.arpeggio_step = 0;
            if (ch.effect == 0 && ch.effect_param == 0) continue;
            const int x = ch.effect_param >> 4, y = ch.effect_param & 15;
            switch (ch.effect) {
                case 0: ch.frequency = freq(ch.arpeggio_periods[ch.arpeggio_step]); break;
                case 1: {
                    const int p = ch.period - ch.effect_param;
                    ch.period = static_cast<uint16_t>(p < row_min(ch) ? row_min(ch) : p);
                    ch.frequency = freq(ch.period);
                    break;
                }
                case 2:
                    ch.period = static_cast<uint16_t>(std::min<int>(ch.period + ch.effect_param, row_max(ch)));
                    ch.frequency = freq(ch.period);
                    break;
                case 3: tone_portamento(ch, ch.effect_param); break;
                case 4: vibrato(ch, x, y); break;
                case 5:
                    volume_step(ch, x - y);
                    tone_portamento(ch, ch.porta_speed);
                    break;
                case 6:
                    volume_step(ch, x - y);
                    vibrato(ch, ch.vibrato_speed >> 4, ch.vibrato_depth);
                    break;
                case 0xA: volume_step(ch, x ? x : -y); break;
                case 0xE:
                    if ((ch.tick_in_row & 0xFF) != y) break;
                    if (x == 9) {
                        ch.tick_in_row = 0;
                        ch.voice_action = 2;
                    } else if (x == 0xC) {
                        ch.period = 0;
                        ch.frequency = 0;
                    } else if (x == 0xD) {
                        ch.voice_action = 2;
                        ch.vibrato_position = 0;
                        ch.period = ch.note_period;
                        ch.frequency = freq(ch.period);
                    }
                    break;
                default: break;
            }
        }
    }

    static void ramp(Voice& v, uint16_t from, uint16_t to) {
        v.ramping = true;
        v.ramp_down = from >= to;
        const int lo = std::min(from, to) >> 8 << 4, hi = std::max(from, to) >> 8 << 4;
        v.ramp_low = lo;
        v.ramp_high = hi;
    }

    void fade_phase() {
        for (int c = 0; c < m_.channels; ++c) {
            Channel& ch = channels_[c];
            const bool fade = ch.voice_action == 2 || (ch.voice_action == 1 && ch.sample != ch.previous_sample) ||
                              (ch.voice_action == 0 && ch.sample_offset != 0);
            if (!fade) continue;
            const uint16_t from = level(ch.applied_volume);
            ch.applied_volume = 0;
            ramp(voices_[c], from, volume_floor);
        }
    }

    void voice_phase() {
        for (int c = 0; c < m_.channels; ++c) {
            Channel& ch = channels_[c];
            Voice& v = voices_[c];
            if (ch.voice_action == 2) {
                v.stopped = true;
                v.position = (ch.sample_start + ch.sample_offset) << 9;
                if (ch.sample != ch.previous_sample) {
                    v.end = ch.sample_start + ch.sample_end;
                    v.loop_start = ch.sample_start + ch.loop_start;
                }
            } else if (ch.voice_action == 1 && ch.sample != ch.previous_sample) {
                const uint16_t p = static_cast<uint16_t>(v.position >> 9);
                const uint32_t old_start = ch.previous_sample ? samples_[ch.previous_sample - 1].start : p;
                uint16_t q = static_cast<uint16_t>(p - old_start);
                if (q >= ch.sample_end) q = static_cast<uint16_t>(ch.sample_end - 1);
                if (ch.sample_offset == 0) ch.sample_offset = q;
                v.position = (ch.sample_start + ch.sample_offset) << 9;
                v.end = ch.sample_start + ch.sample_end;
                v.loop_start = ch.sample_start + ch.loop_start;
                v.looping = ch.voice_mode & 8;
                v.stopped = false;
            } else if (ch.voice_action == 0 && ch.sample_offset != 0) {
                v.position = (ch.sample_start + ch.sample_offset) << 9;
            }
            const uint16_t n = level(ch.volume), o = level(ch.applied_volume);
            if ((n >> 8) == (o >> 8)) {
                v.ramping = false;
                v.volume = n >> 4;
            } else {
                ramp(v, o, n);
            }
            v.fc = ch.frequency;
        }
        for (int c = 0; c < m_.channels; ++c) {
            Channel& ch = channels_[c];
            if (ch.voice_action == 2) {
                voices_[c].looping = ch.voice_mode & 8;
                voices_[c].stopped = false;
            }
            ch.voice_action = 0;
            ch.sample_offset = 0;
        }
        ms_since_tick_ = 1 << m_.channels;
    }

    const Module& m_;
    std::vector<int8_t> memory_;
    SampleInfo samples_[31];
    Channel channels_[8];
    Voice voices_[8];
    double gain_[4096];
    double pan_left_[8] = {}, pan_right_[8] = {};
    int speed_ = 6, tick_counter_ = 1, row_ = 64, order_position_ = 0, break_row_ = 0;
    int master_volume_ = 64;
    uint32_t row_cursor_ = 0;
    uint32_t tempo_increment_ = 0x0CCCCCCC, accumulator_ = 0;
    int ms_since_tick_ = 20;
    std::vector<long> first_seen_ = std::vector<long>(128 * 64, -1);
};

}  // namespace

PreviewResult render_preview(const Module& module, const PreviewOptions& options) {
    PreviewResult r;
    r.rate = static_cast<int>(card_mix_rate + 0.5);
    auto player = std::make_unique<Player>(module);
    const double frames_per_interrupt = card_mix_rate / interrupt_rate;
    double frame_clock = 0.0;
    long frames = 0;
    long stop_frame = options.seconds > 0 ? static_cast<long>(options.seconds * card_mix_rate) : -1;
    const long max_frames = static_cast<long>(options.max_seconds * card_mix_rate);
    long first_pass_frames = -1;
    double sum_squares = 0.0;
    while ((stop_frame < 0 || frames < stop_frame) && frames < max_frames) {
        player->interrupt();
        if (player->looped_ && !r.looped) {
            r.looped = true;
            r.loop_at_seconds = frames / card_mix_rate;
            r.loop_target_seconds = player->loop_target_interrupt_ / interrupt_rate;
            first_pass_frames = frames;
            if (stop_frame < 0) stop_frame = frames + static_cast<long>(options.tail_seconds * card_mix_rate);
        }
        frame_clock += frames_per_interrupt;
        for (; frames < static_cast<long>(frame_clock) && (stop_frame < 0 || frames < stop_frame); ++frames) {
            double left = 0.0, right = 0.0;
            player->frame(left, right, options.mute_mask);
            r.peak = std::max({r.peak, std::fabs(left), std::fabs(right)});
            if (first_pass_frames < 0) sum_squares += 0.5 * (left * left + right * right);
            if (std::fabs(left) > 1.0 || std::fabs(right) > 1.0) ++r.clipped;
            for (double v : {left, right})
                r.stereo.push_back(static_cast<int16_t>(std::clamp(std::lround(v * 32767.0), -32768L, 32767L)));
        }
    }
    r.first_row_seconds = player->first_row_interrupt_ / interrupt_rate;
    r.restart_seconds = player->restart_interrupt_ >= 0 ? player->restart_interrupt_ / interrupt_rate : -1.0;
    const long pass = first_pass_frames < 0 ? frames : first_pass_frames;
    r.rms = pass > 0 ? std::sqrt(sum_squares / pass) : 0.0;
    return r;
}

bool write_wav(const std::string& path, const PreviewResult& audio) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) f.put(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        f.put(static_cast<char>(v));
        f.put(static_cast<char>(v >> 8));
    };
    const uint32_t data_bytes = static_cast<uint32_t>(audio.stereo.size() * 2);
    f.write("RIFF", 4);
    u32(36 + data_bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(static_cast<uint32_t>(audio.rate));
    u32(static_cast<uint32_t>(audio.rate) * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(data_bytes);
    for (int16_t s : audio.stereo) u16(static_cast<uint16_t>(s));
    return static_cast<bool>(f);
}

}  // namespace modc
