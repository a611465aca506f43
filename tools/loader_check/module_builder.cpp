// Modules built byte by byte in the layouts the loader reads.
#include "module_builder.h"

namespace {
void put_word(std::vector<uint8_t>& out, size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value >> 8);
    out[at + 1] = static_cast<uint8_t>(value);
}
}  // namespace

ModuleBuilder ModuleBuilder::with_signature(const std::string& signature) {
    ModuleBuilder b(true);
    b.signature_ = signature;
    return b;
}

ModuleBuilder ModuleBuilder::without_signature() { return ModuleBuilder(false); }

ModuleBuilder& ModuleBuilder::song(uint8_t length, uint8_t restart) {
    song_length_ = length;
    restart_ = restart;
    return *this;
}

ModuleBuilder& ModuleBuilder::orders(const std::vector<uint8_t>& entries) {
    // Positions not given stay 0 and entries past 128 are dropped, so the table keeps the fixed
    // size that bytes() copies.
    orders_.assign(128, 0);
    for (size_t i = 0; i < entries.size() && i < 128; ++i) orders_[i] = entries[i];
    return *this;
}

ModuleBuilder& ModuleBuilder::sample(int number, const TestSample& sample) {
    samples_[static_cast<size_t>(number - 1)] = sample;
    return *this;
}

ModuleBuilder& ModuleBuilder::signature_bytes(const std::string& four) {
    signature_ = four;
    forced_signature_ = true;
    return *this;
}

ModuleBuilder& ModuleBuilder::blank_patterns() {
    blank_ = true;
    return *this;
}

ModuleBuilder& ModuleBuilder::note(size_t pattern, size_t row, size_t channel, uint8_t sample, uint16_t period,
                                   uint8_t effect, uint8_t parameter) {
    // With four channels, pattern 1, row 2, channel 3 gives ((64 + 2) * 4 + 3) * 4 = 1068, counted
    // from the start of the pattern data.
    Note n{((pattern * 64 + row) * channels() + channel) * 4, {}};
    // The sample number is split over two bytes: sample 0x12 with period 0x1AC and effect 0xC
    // packs as 11 AC 2C, then the parameter.
    n.bytes[0] = static_cast<uint8_t>((sample & 0xF0) | ((period >> 8) & 0x0F));
    n.bytes[1] = static_cast<uint8_t>(period);
    n.bytes[2] = static_cast<uint8_t>(((sample & 0x0F) << 4) | (effect & 0x0F));
    n.bytes[3] = parameter;
    notes_.push_back(n);
    return *this;
}

uint16_t ModuleBuilder::channels() const {
    if (!long_layout_) return 4;
    if (signature_ == "6CHN") return 6;
    if (signature_ == "8CHN" || signature_ == "OCTA") return 8;
    return 4;
}

size_t ModuleBuilder::patterns() const {
    uint8_t largest = 0;
    // Scans all 128 positions, not just those within the song length, so an entry beyond the
    // song's end still adds patterns to the file.
    for (uint8_t e : orders_) largest = std::max(largest, e);
    return largest + 1u;
}

std::vector<uint8_t> ModuleBuilder::sample_data(int number) const {
    const TestSample& s = samples_[static_cast<size_t>(number - 1)];
    if (s.data) return *s.data;
    std::vector<uint8_t> data(2u * s.words);
    for (size_t k = 0; k < data.size(); ++k) data[k] = sample_byte(number, k);
    return data;
}

size_t ModuleBuilder::sample_offset(int number) const {
    size_t at = pattern_offset() + pattern_bytes();
    // Adds up the bytes really stored, which can differ from the header's length when a sample
    // carries its own data.
    for (int n = 1; n < number; ++n) at += sample_data(n).size();
    return at;
}

uint8_t ModuleBuilder::pattern_byte(size_t i) {
    uint32_t x = static_cast<uint32_t>(i) * 2654435761u;
    return static_cast<uint8_t>((x >> 24) ^ (i >> 16));
}

uint8_t ModuleBuilder::sample_byte(int n, size_t k) { return static_cast<uint8_t>(n * 37 + k * 13 + 5); }

std::vector<uint8_t> ModuleBuilder::bytes() const {
    std::vector<uint8_t> out(pattern_offset(), 0);
    const std::string name = "test module";
    for (size_t i = 0; i < name.size(); ++i) out[i] = static_cast<uint8_t>(name[i]);
    for (int n = 1; n <= sample_count(); ++n) {
        const TestSample& s = samples_[static_cast<size_t>(n - 1)];
        size_t h = 20 + 30u * static_cast<size_t>(n - 1);
        out[h] = static_cast<uint8_t>('a' + n % 26);
        put_word(out, h + 22, s.words);
        out[h + 24] = s.finetune_byte;
        out[h + 25] = s.volume;
        put_word(out, h + 26, s.loop_start);
        put_word(out, h + 28, s.loop_length);
    }
    size_t song = long_layout_ ? 950 : 470;
    out[song] = song_length_;
    out[song + 1] = restart_;
    for (size_t i = 0; i < 128; ++i) out[song + 2 + i] = orders_[i];
    for (size_t i = 0; i < pattern_bytes(); ++i) out.push_back(blank_ ? 0 : pattern_byte(i));
    // Notes go over the filler or blank cells, so of two notes for one cell the later wins. Each
    // must lie in a pattern numbered no higher than the largest order entry.
    for (const Note& n : notes_)
        for (size_t k = 0; k < 4; ++k) out[pattern_offset() + n.at + k] = n.bytes[k];
    // In the 15-sample layout these four bytes fall inside the first pattern.
    if (long_layout_ || forced_signature_)
        for (size_t i = 0; i < 4 && i < signature_.size(); ++i) out[1080 + i] = static_cast<uint8_t>(signature_[i]);
    for (int n = 1; n <= sample_count(); ++n) {
        std::vector<uint8_t> data = sample_data(n);
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}
