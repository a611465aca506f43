// The GF1 card: its ports and registers, its memory, the voices rendered up
// to the present and summed into its output.
#include "gf1_card.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "gf1_mixing.h"

namespace {
constexpr int fewest_voices = 14;
constexpr uint16_t reset_register_port = 0x00F;  // the card's register-control latch: ignored
// 617,400 a second is 3087 per 5 x 10^6 ns: a frame lasts N x 5 x 10^6 / 3087
// ns at N voices, the same numbers with smaller products.
constexpr int64_t slots_per_unit = 3087;
constexpr int64_t unit_ns = 5'000'000;
static_assert(slots_per_unit * nanoseconds_per_second == Gf1Card::chip_slots_hz * unit_ns);
}  // namespace

Gf1Card::Gf1Card(MachineTime& time)
    : time_(time),
      memory_(memory_size + Gf1Voice::bytes_after_memory, 0),
      voice_out_(voice_count * 2 * block_frames, 0.0f) {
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
    return origin_ + event_time(frame, int64_t{active_voices_} * unit_ns, slots_per_unit);
}

int64_t Gf1Card::frames_due(Nanoseconds t) const {
    // The number of frames k with frame_time(k) < t: ceil(d * 3087 / (N * 5 x 10^6)),
    // in 64 bits for the first 34 days after the origin.
    Nanoseconds d = t - origin_;
    if (d <= 0) return 0;
    int64_t period = int64_t{active_voices_} * unit_ns;
    if (d <= (std::numeric_limits<int64_t>::max() - period) / slots_per_unit)
        return (d * slots_per_unit + period - 1) / period;
    return static_cast<int64_t>((static_cast<__int128>(d) * slots_per_unit + period - 1) / period);
}

int64_t Gf1Card::due_at(Nanoseconds t) const {
    if (t > due_until_) {
        due_ = frames_due(t);
        due_until_ = frame_time(due_);
    }
    return due_;
}

// The count up to the last count_to_present. The machine's clock only goes
// forward, and so do the times the count is worked out at: this one before
// any later.
int64_t Gf1Card::counted() const {
    if (count_time_ > counted_time_) {
        counted_ = std::max(counted_, due_at(count_time_));
        counted_time_ = count_time_;
    }
    return counted_;
}

int64_t Gf1Card::count_now() {
    count_to_present();
    return counted();
}

void Gf1Card::sync() {
    int64_t counted = count_now();
    if (counted > frames_done_) render(counted - frames_done_);
}

void Gf1Card::render(int64_t frames) {
    while (frames > 0) {
        int n = static_cast<int>(std::min<int64_t>(frames, block_room()));
        mix(n);
        frames -= n;
        frames_done_ += n;
        frames_total_ += n;
        if (block_room() == 0) hand_on();
    }
    counted_ = std::max(counted_, frames_done_);
}

// A voice's own register is about to change: it alone is rendered up to the
// present, unless that runs past the stretch the block has room for.
void Gf1Card::sync_voice(int v) {
    count_now();  // and due_until_ is when the next frame begins
    if (time_.now <= voice_until_[v] || v >= active_voices_) return;
    int64_t due = counted_ - frames_done_;
    if (due > block_room()) {
        sync();
        return;
    }
    render_voice(v, static_cast<int>(due));
    voice_until_[v] = due_until_;
}

void Gf1Card::render_voice(int v, int to) {
    int from = voice_done_[v];
    if (to <= from) return;
    voice_done_[v] = to;
    // Held in reset, or with the DAC off, the chip neither plays nor moves.
    if (!playing()) return;
    uint32_t bit = 1u << v;
    Gf1Voice& voice = voices_[v];
    if (voice.resting_silent(memory_.data())) {
        resting_ |= bit;
        if (in_mix_ & bit) put_value(v, from, to, 0.0f, 0.0f);
        return;
    }
    if (!voice.running() && !voice.ramping()) {
        // Standing: its frozen sample at its volume, as it renders it.
        float s = static_cast<float>(Gf1Voice::sample_at(memory_.data(), voice.position));
        put_value(v, from, to, s * voice.gain_left, s * voice.gain_right);
        return;
    }
    float* left = sound_before(v, from);
    voice.render(memory_.data(), left + from, left + block_frames + from, to - from);
}

// The rest of the stretch, from the voice's own frame to `to`, rendered
// straight into the sums.
void Gf1Card::add_voice_rest(int v, int to, float* left, float* right) {
    int from = voice_done_[v];
    if (to <= from || !playing()) return;
    Gf1Voice& voice = voices_[v];
    if (voice.resting_silent(memory_.data())) {
        resting_ |= 1u << v;  // adds nothing from here on
        return;
    }
    // A standing voice adds its frozen sample at its volume, all along.
    voice.render_adding(memory_.data(), left + from, right + from, to - from);
}

// A voice sounds one value from `from` to `to`. A voice that sounds one
// value all along the stretch keeps it alone, not in its buffer.
void Gf1Card::put_value(int v, int from, int to, float left_value, float right_value) {
    uint32_t bit = 1u << v;
    if (uniform_ & bit) {
        const std::array<float, 2> value = {left_value, right_value};
        if (std::memcmp(uniform_value_[v].data(), value.data(), sizeof value) == 0) return;  // to the bit
    } else if (!(in_mix_ & bit) && from == 0) {
        uniform_ |= bit;
        in_mix_ |= bit;
        uniform_value_[v] = {left_value, right_value};
        return;
    }
    float* left = sound_before(v, from);
    std::fill(left + from, left + to, left_value);
    std::fill(left + block_frames + from, left + block_frames + to, right_value);
}

// The voice's buffer (left, then right), holding its sound before `from`.
float* Gf1Card::sound_before(int v, int from) {
    float* left = voice_out_.data() + static_cast<size_t>(v) * 2 * block_frames;
    float* right = left + block_frames;
    uint32_t bit = 1u << v;
    if (uniform_ & bit) {
        std::fill(left, left + from, uniform_value_[v][0]);
        std::fill(right, right + from, uniform_value_[v][1]);
        uniform_ &= ~bit;
    } else if (!(in_mix_ & bit)) {
        // Its sound begins here: before, it added nothing.
        std::fill(left, left + from, 0.0f);
        std::fill(right, right + from, 0.0f);
        in_mix_ |= bit;
    }
    return left;
}

void Gf1Card::flush() {
    sync();
    hand_on();
}

void Gf1Card::hand_on() {
    if (sink_ && block_size_) sink_->on_audio(block_.data(), block_size_, output_rate_hz());
    block_size_ = 0;
}

// Every voice's sound of the stretch, summed frame by frame in voice order
// from +0 (a voice that adds nothing is left out: adding it would change no
// sum), goes out, and the next stretch begins. A voice adds what it rendered
// ahead into its buffer, then renders the rest straight into the sums.
void Gf1Card::mix(int frames) {
    // The sums on the stack, where no voice's buffer can be: the compiler
    // then vectorises the additions.
    float left[block_frames], right[block_frames];
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);
    // A voice found resting stays so until its registers or the memory
    // change, and adds nothing: passed over, unless it sounded earlier in
    // the stretch.
    uint32_t active = active_voices_ == voice_count ? ~0u : (1u << active_voices_) - 1;
    for (uint32_t voices = (active & ~resting_) | in_mix_; voices; voices &= voices - 1) {
        int v = std::countr_zero(voices);
        int ahead = voice_done_[v];
        if (uniform_ >> v & 1) {
            gf1_mixing::add_value(uniform_value_[v][0], left, ahead);
            gf1_mixing::add_value(uniform_value_[v][1], right, ahead);
        } else if (in_mix_ >> v & 1) {
            const float* voice = voice_out_.data() + static_cast<size_t>(v) * 2 * block_frames;
            gf1_mixing::add_values(voice, left, ahead);
            gf1_mixing::add_values(voice + block_frames, right, ahead);
        }
        add_voice_rest(v, frames, left, right);
    }
    in_mix_ = uniform_ = 0;
    voice_done_.fill(0);
    voice_until_.fill(std::numeric_limits<Nanoseconds>::min());
    int16_t* out = block_.data() + 2 * block_size_;
    block_size_ += frames;
    if (!playing() || muted()) {
        std::fill_n(out, 2 * frames, int16_t{0});  // what a silent card gives
        return;
    }
    gf1_mixing::put_output(left, right, out, frames);
}

void Gf1Card::set_active_voices(uint8_t value) {
    active_register_ = value;
    int n = std::clamp((value & gf1::active_voices_count_mask) + 1, fewest_voices, voice_count);
    if (n == active_voices_) return;
    hand_on();  // what was rendered goes out at the rate it was rendered at
    // The new rate counts from now; frames already due were rendered at the old one.
    origin_ = time_.now;
    frames_done_ = counted_ = 0;
    counted_time_ = time_.now;
    active_voices_ = n;
    readers_known_ = false;
    due_until_ = std::numeric_limits<Nanoseconds>::min();  // worked out afresh
    voice_until_.fill(std::numeric_limits<Nanoseconds>::min());
}

// --- ports ---

namespace {
constexpr bool is_wide(uint8_t reg) {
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

// Every register's width looked up at once: every data access asks.
constexpr std::array<bool, 256> wide_registers = [] {
    std::array<bool, 256> wide{};
    for (int reg = 0; reg < 256; ++reg) wide[reg] = is_wide(static_cast<uint8_t>(reg));
    return wide;
}();

bool wide_register(uint8_t reg) { return wide_registers[reg]; }
}  // namespace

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
    default: return 0xFF;               // write-only and unused ports: only a delay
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
        else write_register(register_select_, value);
        break;
    case gf1::dram_data: poke(dram_address_, value); break;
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

// Which voices may read a byte of memory: any that moves (or whose ramp
// does), and any that stands (it reads the byte at its position and the
// next), kept until a register of a voice changes.
void Gf1Card::find_readers() {
    moving_ = 0;
    standing_lowest_ = Gf1Voice::memory_mask;
    standing_highest_ = 0;
    for (int v = 0; v < active_voices_; ++v) {
        const Gf1Voice& voice = voices_[v];
        if (voice.running() || voice.ramping()) {
            moving_ |= 1u << v;
            continue;
        }
        uint32_t at = voice.position >> 9;
        for (uint32_t byte : {at, (at + 1) & Gf1Voice::memory_mask}) {
            standing_lowest_ = std::min(standing_lowest_, byte);
            standing_highest_ = std::max(standing_highest_, byte);
        }
    }
    readers_known_ = true;
}

// Only the voices that may read the byte are rendered up to now first.
void Gf1Card::poke(uint32_t address, uint8_t value) {
    count_to_present();
    if (!readers_known_) find_readers();
    for (uint32_t voices = moving_; voices; voices &= voices - 1) sync_voice(std::countr_zero(voices));
    if (address >= standing_lowest_ && address <= standing_highest_) {
        for (int v = 0; v < active_voices_; ++v) {
            uint32_t at = voices_[v].position >> 9;
            if (!(moving_ >> v & 1) && (at == address || ((at + 1) & Gf1Voice::memory_mask) == address)) {
                sync_voice(v);
                resting_ &= ~(1u << v);
            }
        }
    }
    memory_[address] = static_cast<int8_t>(value);
    if (address == 0) memory_[memory_size] = static_cast<int8_t>(value);  // where the voices read it after the last
}

// --- registers ---

void Gf1Card::write_register(uint8_t reg, uint16_t value) {
    if (reg < gf1::voice_register_count) {
        sync_voice(voice_select_);
        resting_ &= ~(1u << voice_select_);
        readers_known_ = false;
        write_voice(voices_[voice_select_], reg, value);
        return;
    }
    // What the voices sound like up to now does not depend on these.
    count_to_present();
    switch (reg) {
    case gf1::dram_address_low: dram_address_ = (dram_address_ & 0xF0000) | value; return;
    case gf1::dram_address_high: dram_address_ = (dram_address_ & 0xFFFF) | ((value & 0x0F) << 16); return;
    case gf1::dma_control:
    case gf1::timer_control:
    case gf1::sampling_control: return;  // no DMA, timers or sampling here
    default: break;
    }
    sync();
    switch (reg) {
    case gf1::active_voices: set_active_voices(static_cast<uint8_t>(value)); return;
    case gf1::reset: reset_ = static_cast<uint8_t>(value); return;
    default: return;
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
    if (uint8_t voice_reg = static_cast<uint8_t>(reg & ~gf1::read_offset); voice_reg < gf1::voice_register_count) {
        sync_voice(voice_select_);
        return read_voice(voices_[voice_select_], voice_reg);
    }
    count_to_present();
    switch (reg) {
    case gf1::dma_control:
    case gf1::sampling_control:
    case gf1::irq_source: return 0x00;  // nothing pending; reading acknowledges
    case gf1::reset: return reset_;
    case gf1::active_voices:
    case gf1::active_voices | gf1::read_offset: return active_register_;
    case gf1::dram_address_low: return static_cast<uint16_t>(dram_address_);
    case gf1::dram_address_high: return static_cast<uint16_t>(dram_address_ >> 16);
    default: return 0xFF;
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
