// Module files built in memory for the tests: a layout, an order list,
// patterns of recognisable bytes and samples with their headers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TestSample {
    uint16_t words = 0;  // the length as the header states it
    uint8_t finetune_byte = 0;
    uint8_t volume = 64;
    uint16_t loop_start = 0;  // in the header's units
    uint16_t loop_length = 0;
    // What the file holds for the sample; by default 2 x words bytes of its own.
    std::optional<std::vector<uint8_t>> data{};
};

class ModuleBuilder {
public:
    // 31 samples with a signature at 1080, or the 15-sample layout without one.
    static ModuleBuilder with_signature(const std::string& signature);
    static ModuleBuilder without_signature();

    ModuleBuilder& song(uint8_t length, uint8_t restart);
    ModuleBuilder& orders(const std::vector<uint8_t>& entries);
    ModuleBuilder& sample(int number, const TestSample& sample);  // number from 1
    // Patterns of empty cells instead of recognisable bytes, and one note in them.
    ModuleBuilder& blank_patterns();
    ModuleBuilder& note(size_t pattern, size_t row, size_t channel, uint8_t sample, uint16_t period,
                        uint8_t effect = 0, uint8_t parameter = 0);
    // Four bytes at 1080 whatever the layout: in the 15-sample one they are pattern data.
    ModuleBuilder& signature_bytes(const std::string& four);

    int sample_count() const { return long_layout_ ? 31 : 15; }
    uint16_t channels() const;
    size_t patterns() const;  // 1 + the largest order entry
    size_t pattern_offset() const { return long_layout_ ? 1084 : 600; }
    size_t pattern_bytes() const { return patterns() * 256 * channels(); }
    size_t sample_offset(int number) const;
    std::vector<uint8_t> sample_data(int number) const;

    std::vector<uint8_t> bytes() const;

    // Byte i of the pattern data: no two neighbours and no 64 KB repeat alike.
    static uint8_t pattern_byte(size_t i);
    // Byte k of the default data of sample n.
    static uint8_t sample_byte(int n, size_t k);

private:
    explicit ModuleBuilder(bool long_layout) : long_layout_(long_layout) {}

    bool long_layout_;
    std::string signature_ = "M.K.";
    bool forced_signature_ = false;
    bool blank_ = false;
    struct Note {
        size_t at;
        uint8_t bytes[4];
    };
    std::vector<Note> notes_;
    uint8_t song_length_ = 1;
    uint8_t restart_ = 0;
    std::vector<uint8_t> orders_ = std::vector<uint8_t>(128, 0);
    std::vector<TestSample> samples_ = std::vector<TestSample>(31);
};
