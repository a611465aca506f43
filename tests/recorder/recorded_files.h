#pragma once
// A recording's files read back for the recorder's tests: whole, as the
// summary's fields, by digest, and the little-endian numbers in them.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "platform/host/dos/sha256.h"

namespace recorder_test {
namespace fs = std::filesystem;

inline std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::map<std::string, std::string> summary(const fs::path& out) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(read_file(out / "summary.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        size_t colon = line.find(": ");
        if (colon != std::string::npos) fields[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return fields;
}

inline std::string sha256_hex(const std::string& bytes) {
    Sha256 h;
    h.add(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return Sha256::hex(h.finish());
}

inline uint32_t le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s.at(at + i));
    return v;
}

inline void write_file(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// The lines of a program's text: its newlines.
inline size_t lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The 16-bit stereo frames of a WAV's data (after its 44-byte header).
inline std::string wav_data(const fs::path& wav) { return read_file(wav).substr(44); }
}  // namespace recorder_test
