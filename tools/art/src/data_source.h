// The intro's art as C++ data files: what they declare and hold.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The intro's art as C++ data files: a header with the declaration and a .cpp with only the data.

struct SourceVertex {
    int x = 0;
    int y = 0;
    int z = 0;
    bool operator==(const SourceVertex&) const = default;
};

struct SourceSegment {
    SourceVertex a;
    SourceVertex b;
};

// "from" names the source art, for the header comment.
void write_picture_source(const std::string& dir, const std::string& name, const std::string& from,
                          const std::string& description, const std::vector<uint8_t>& encoded);

void write_font_source(const std::string& dir, const std::string& from, const std::vector<uint8_t>& records);

void write_logo_source(const std::string& dir, const std::string& from, const std::vector<SourceSegment>& segments);
