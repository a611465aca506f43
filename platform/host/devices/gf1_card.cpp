#include "gf1_card.h"

#include <algorithm>

#include "frame_groups.h"

namespace {
constexpr int fewest_voices = 14;
constexpr uint16_t reset_register_port = 0x00F;  // the card's register-control latch: ignored
}  // namespace

Gf1Card::Gf1Card(MachineTime& time) : time_(time), memory_(memory_size, 0) {
    block_.reserve(block_frames * 2);
    for (Gf1Voice& v : voices_) v.update_gains();
}

void Gf1Card::attach(PortBus& bus, uint16_t base) {
    if (bus_) bus_->detach(this);
    bus_ = &bus;
    base_ = base;
    if (!base) return;
    bus.attach(base, 0x10, this);
    bus.attach(static_cast<uint16_t>(base + 0x100), 0x10, this);
}

// --- timing ---

Nanoseconds Gf1Card::frame_time(int64_t frame) const {
    return origin_ + event_time(frame, int64_t{active_voices_} * nanoseconds_per_second, chip_slots_hz);
}

int64_t Gf1Card::frames_due(Nanoseconds t) const {
    // The number of frames k with frame_time(k) < t: ceil(d * 617,400 / (N * 10^9)).
    Nanoseconds d = t - origin_;
    if (d <= 0) return 0;
    __int128 period = static_cast<__int128>(active_voices_) * nanoseconds_per_second;
    return static_cast<int64_t>((static_cast<__int128>(d) * chip_slots_hz + period - 1) / period);
}

void Gf1Card::sync() {
    if (time_.now <= next_frame_time_) return;  // the next frame is not due yet
    int64_t due = frames_due(time_.now);
    render(due - frames_done_);
}

void Gf1Card::render(int64_t frames) {
    while (frames > 0) {
        int room = block_frames - static_cast<int>(block_.size() / 2);
        int n = static_cast<int>(std::min<int64_t>(frames, room));
        render_block(n);
        frames -= n;
        frames_done_ += n;
        frames_total_ += n;
        if (block_.size() == block_frames * 2u) hand_on();
    }
    next_frame_time_ = frame_time(frames_done_);
}

void Gf1Card::flush() {
    sync();
    hand_on();
}

void Gf1Card::hand_on() {
    if (sink_ && !block_.empty()) sink_->on_audio(block_.data(), block_.size() / 2, output_rate_hz());
    block_.clear();
}

namespace {
// The nearest integer, ties to even, as lrint gives it in the default
// rounding mode: adding and taking away 1.5 x 2^23 leaves no fraction. Exact
// for |x| < 2^22; 32 voices at full volume come to 2^20. Rounded first and
// clamped as an integer, the same as the other way round, since the bounds
// are whole; float comparisons would not vectorise.
inline int16_t output_sample(float x) {
    constexpr float round_off = 12582912.0f;
    int n = static_cast<int>((x + round_off) - round_off);
    return static_cast<int16_t>(std::clamp(n, -32768, 32767));
}
}  // namespace

void Gf1Card::render_block(int frames) {
    std::fill_n(left_.begin(), frames, 0.0f);
    std::fill_n(right_.begin(), frames, 0.0f);
    // Held in reset, or with the DAC off, the chip neither plays nor moves.
    if (playing())
        for (int v = 0; v < active_voices_; ++v)
            if (!voices_[v].resting_silent(memory_.data()))
                voices_[v].render(memory_.data(), left_.data(), right_.data(), frames);
    size_t at = block_.size();
    block_.resize(at + 2 * static_cast<size_t>(frames));  // zero: what a silent card gives
    if (!playing() || muted()) return;
    int16_t* out = block_.data() + at;
    const float* left = left_.data();
    const float* right = right_.data();
    for_frames_in_groups(frames, [&](int f) {
        out[2 * f] = output_sample(left[f]);
        out[2 * f + 1] = output_sample(right[f]);
    });
}

void Gf1Card::set_active_voices(uint8_t value) {
    active_register_ = value;
    int n = std::clamp((value & gf1::active_voices_count_mask) + 1, fewest_voices, voice_count);
    if (n == active_voices_) return;
    hand_on();  // what was rendered goes out at the rate it was rendered at
    // The new rate counts from now; frames already due were rendered at the old one.
    origin_ = time_.now;
    frames_done_ = 0;
    active_voices_ = n;
    next_frame_time_ = frame_time(0);
}

// --- ports ---

uint8_t Gf1Card::in8(uint16_t port) {
    switch (static_cast<uint16_t>(port - base_)) {
    case gf1::voice_select: return voice_select_;
    case gf1::register_select: return register_select_;
    case gf1::data_low: return static_cast<uint8_t>(read_register(register_select_));
    case gf1::data_high: {
        uint16_t v = read_register(register_select_);
        return static_cast<uint8_t>(wide_register(register_select_) ? v >> 8 : v);
    }
    case gf1::dram_data: return memory_byte(dram_address_);
    case gf1::irq_status: return 0x00;  // nothing pending, nothing cleared
    default: return 0xFF;                // write-only and unused ports: only a delay
    }
}

uint16_t Gf1Card::in16(uint16_t port) {
    if (static_cast<uint16_t>(port - base_) == gf1::data_low) return read_register(register_select_);
    return PortDevice::in16(port);
}

void Gf1Card::out8(uint16_t port, uint8_t value) {
    switch (static_cast<uint16_t>(port - base_)) {
    case gf1::mix_control:
        sync();
        mix_control_ = value;
        break;
    case gf1::voice_select: voice_select_ = value & 31; break;
    case gf1::register_select: register_select_ = value; break;
    case gf1::data_low: data_low_ = value; break;
    case gf1::data_high:
        if (wide_register(register_select_))
            write_register(register_select_, static_cast<uint16_t>(data_low_ | (value << 8)));
        else
            write_register(register_select_, value);
        break;
    case gf1::dram_data:
        sync();  // a voice may be playing the byte
        memory_[dram_address_] = static_cast<int8_t>(value);
        break;
    case reset_register_port:
    default: break;
    }
}

void Gf1Card::out16(uint16_t port, uint16_t value) {
    if (static_cast<uint16_t>(port - base_) != gf1::data_low) {
        PortDevice::out16(port, value);
        return;
    }
    if (wide_register(register_select_)) {
        write_register(register_select_, value);
    } else {
        // An 8-bit register (07h and 08h among them) takes the high byte.
        data_low_ = static_cast<uint8_t>(value);
        write_register(register_select_, static_cast<uint8_t>(value >> 8));
    }
}

// --- registers ---

bool Gf1Card::wide_register(uint8_t reg) const {
    switch (static_cast<uint8_t>(reg & ~gf1::read_offset)) {
    case gf1::frequency_control:
    case gf1::loop_start_high:
    case gf1::loop_start_low:
    case gf1::end_high:
    case gf1::end_low:
    case gf1::current_volume:
    case gf1::position_high:
    case gf1::position_low: return reg < 0x40 || reg >= gf1::read_offset;
    case gf1::dram_address_low: return reg == gf1::dram_address_low;
    default: return false;
    }
}

void Gf1Card::write_register(uint8_t reg, uint16_t value) {
    sync();
    switch (reg) {
    case gf1::active_voices: set_active_voices(static_cast<uint8_t>(value)); return;
    case gf1::dram_address_low: dram_address_ = (dram_address_ & 0xF0000) | value; return;
    case gf1::dram_address_high: dram_address_ = (dram_address_ & 0xFFFF) | ((value & 0x0F) << 16); return;
    case gf1::reset: reset_ = static_cast<uint8_t>(value); return;
    case gf1::dma_control:
    case gf1::timer_control:
    case gf1::sampling_control: return;  // no DMA, timers or sampling here
    default:
        if (reg < gf1::voice_register_count) write_voice(voices_[voice_select_], reg, value);
    }
}

void Gf1Card::write_voice(Gf1Voice& v, uint8_t reg, uint16_t value) {
    auto high = [](uint16_t x) { return static_cast<uint32_t>(x & 0x1FFF) << 16; };
    switch (reg) {
    case gf1::voice_control: v.control = static_cast<uint8_t>(value & ~gf1::voice_irq_pending); break;
    case gf1::frequency_control: v.frequency = value; break;
    case gf1::loop_start_high: v.loop_start = high(value) | (v.loop_start & 0xFFFF); break;
    case gf1::loop_start_low: v.loop_start = (v.loop_start & ~0xFFFFu) | value; break;
    case gf1::end_high: v.end = high(value) | (v.end & 0xFFFF); break;
    case gf1::end_low: v.end = (v.end & ~0xFFFFu) | value; break;
    case gf1::ramp_rate: v.ramp_rate = static_cast<uint8_t>(value); break;
    case gf1::ramp_start: v.ramp_start = static_cast<uint8_t>(value); break;
    case gf1::ramp_end: v.ramp_end = static_cast<uint8_t>(value); break;
    case gf1::current_volume:
        v.volume = static_cast<uint16_t>(value >> 4);
        v.update_gains();
        break;
    // Writing the high part keeps the low bits and the fraction running on.
    case gf1::position_high: v.position = high(value) | (v.position & 0xFFFF); break;
    case gf1::position_low: v.position = (v.position & ~0xFFFFu) | value; break;
    case gf1::pan_position:
        v.pan = static_cast<uint8_t>(value & gf1::pan_mask);
        v.update_gains();
        break;
    case gf1::ramp_control: v.set_ramp_control(static_cast<uint8_t>(value & ~gf1::ramp_irq_pending)); break;
    default: break;
    }
}

uint16_t Gf1Card::read_register(uint8_t reg) {
    sync();
    switch (reg) {
    case gf1::dma_control:
    case gf1::sampling_control:
    case gf1::irq_source: return 0x00;  // nothing pending; reading acknowledges
    case gf1::reset: return reset_;
    case gf1::active_voices:
    case gf1::active_voices | gf1::read_offset: return active_register_;
    case gf1::dram_address_low: return static_cast<uint16_t>(dram_address_);
    case gf1::dram_address_high: return static_cast<uint16_t>(dram_address_ >> 16);
    default:
        uint8_t voice_reg = static_cast<uint8_t>(reg & ~gf1::read_offset);
        if (voice_reg < gf1::voice_register_count) return read_voice(voices_[voice_select_], voice_reg);
        return 0xFF;
    }
}

uint16_t Gf1Card::read_voice(const Gf1Voice& v, uint8_t reg) const {
    switch (reg) {
    case gf1::voice_control: return v.control;
    case gf1::frequency_control: return v.frequency;
    case gf1::loop_start_high: return static_cast<uint16_t>(v.loop_start >> 16);
    case gf1::loop_start_low: return static_cast<uint16_t>(v.loop_start);
    case gf1::end_high: return static_cast<uint16_t>(v.end >> 16);
    case gf1::end_low: return static_cast<uint16_t>(v.end);
    case gf1::ramp_rate: return v.ramp_rate;
    case gf1::ramp_start: return v.ramp_start;
    case gf1::ramp_end: return v.ramp_end;
    case gf1::current_volume: return static_cast<uint16_t>(v.volume << 4);
    case gf1::position_high: return static_cast<uint16_t>(v.position >> 16);
    case gf1::position_low: return static_cast<uint16_t>(v.position);  // with the live fraction
    case gf1::pan_position: return v.pan;
    case gf1::ramp_control: return v.ramp_control;
    default: return 0xFF;
    }
}
