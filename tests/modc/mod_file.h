// A small MOD reader for what the launcher's loader does not keep (the title,
// names, values in the header's units, the file's size), written apart from
// the compiler's own so that the two check each other.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace modc_test {

// Parses a module held in memory into plain fields and decodes its note cells. The signature comes
// first, because it sets the sample count, which places the order table; the highest pattern in
// that table then places the sample data. A ModFile keeps its own copy of the bytes, and cell()
// decodes from that copy on demand.
struct SampleHeader {
    std::string name;
    int length_bytes = 0;
    int finetune = 0;
    int volume = 0;
    int loop_start_raw = 0;  // as stored: words (31 samples) or bytes (15 samples)
    int loop_length_raw = 0;
    std::vector<int8_t> data;
};

struct CellData {
    int sample = 0;
    int period = 0;
    int effect = 0;
    int param = 0;
};

// The sample number is split over two bytes, and the period has 12 bits. Bytes 11 AC 2C 40 (hex)
// give sample 18, period 428, effect Ch and parameter 64.
inline CellData decode_cell(const uint8_t* b) {
    return {(b[0] & 0xF0) | (b[2] >> 4), (b[0] & 0x0F) << 8 | b[1], b[2] & 0x0F, b[3]};
}

struct ModFile {
    std::string signature;  // empty for the 15-sample layout
    int channels = 4;
    int sample_count = 31;
    std::string title;
    int song_length = 0;
    int restart = 0;
    std::vector<int> order;  // all 128 entries
    int pattern_count = 0;
    size_t pattern_offset = 0;
    std::vector<SampleHeader> samples;
    std::vector<uint8_t> bytes;
    size_t expected_size = 0;  // header + patterns + sample data

    // For pattern 1, row 2, channel 3 of 4 the cell lies (66 * 4 + 3) * 4 = 1068 bytes into the
    // patterns.
    CellData cell(int pattern, int row, int channel) const {
        const size_t at = pattern_offset + ((static_cast<size_t>(pattern) * 64 + row) * channels + channel) * 4;
        return decode_cell(&bytes[at]);
    }
};

// The high byte comes first: 01h 2Ch is 300.
inline int word(const std::vector<uint8_t>& b, size_t at) { return b[at] << 8 | b[at + 1]; }

inline ModFile parse_mod(const std::vector<uint8_t>& b) {
    ModFile m;
    m.bytes = b;
    static const struct {
        const char* sig;
        int channels;
    } sigs[] = {{"M.K.", 4}, {"FLT4", 4}, {"6CHN", 6}, {"8CHN", 8}, {"OCTA", 8}};
    // The 15-sample layout holds until a signature is found: 20 + 15 * 30 + 2 + 128 = 600 bytes.
    // With 31 samples the same sum is 1080, where the 4 signature bytes follow.
    size_t header = 600;
    m.sample_count = 15;
    if (b.size() >= 1084) {
        for (const auto& s : sigs) {
            if (std::memcmp(&b[1080], s.sig, 4) == 0) {
                m.signature = s.sig;
                m.channels = s.channels;
                m.sample_count = 31;
                header = 1084;
                break;
            }
        }
    }
    m.title = std::string(reinterpret_cast<const char*>(b.data()),
                          strnlen(reinterpret_cast<const char*>(b.data()), 20));
    const size_t order_at = 20 + 30 * static_cast<size_t>(m.sample_count) + 2;
    m.song_length = b[order_at - 2];
    m.restart = b[order_at - 1];
    int highest = 0;
    // Entries past the song's length count too, so a pattern named just there still moves the
    // sample data back.
    for (int i = 0; i < 128; ++i) {
        m.order.push_back(b[order_at + i]);
        highest = std::max(highest, static_cast<int>(b[order_at + i]));
    }
    m.pattern_count = highest + 1;
    m.pattern_offset = header;
    // Three patterns of 4 channels take 3072 bytes, so after a 1084-byte header the samples begin
    // at 4156.
    size_t at = header + static_cast<size_t>(m.pattern_count) * 256 * m.channels;
    for (int s = 0; s < m.sample_count; ++s) {
        const size_t h = 20 + 30 * static_cast<size_t>(s);
        SampleHeader sh;
        sh.name = std::string(reinterpret_cast<const char*>(&b[h]),
                              strnlen(reinterpret_cast<const char*>(&b[h]), 22));
        sh.length_bytes = 2 * word(b, h + 22);
        sh.finetune = b[h + 24] & 0x0F;
        sh.volume = b[h + 25];
        sh.loop_start_raw = word(b, h + 26);
        sh.loop_length_raw = word(b, h + 28);
        // A sample that runs past the end of the file keeps its header values but gets no data.
        if (at + sh.length_bytes <= b.size())
            sh.data.assign(reinterpret_cast<const int8_t*>(&b[at]),
                           reinterpret_cast<const int8_t*>(&b[at]) + sh.length_bytes);
        // Advances even when the data was left out, so expected_size is what the headers claim and
        // a truncated file shows as a difference.
        at += sh.length_bytes;
        m.samples.push_back(std::move(sh));
    }
    m.expected_size = at;
    return m;
}

// A file that cannot be opened gives an empty vector, which the caller has to check for.
inline std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline std::string read_text(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace modc_test
