// Small frames.raw files written by the recorder's own writer, and PPM pictures.
#include "synthetic_frames.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/recorder/frame_records.h"

SyntheticFrame solid_frame(double seconds, uint8_t red, uint8_t green, uint8_t blue) {
    SyntheticFrame frame;
    frame.seconds = seconds;
    // A palette entry takes three bytes, so index 1 starts at byte 3.
    frame.dac[3] = red;
    frame.dac[4] = green;
    frame.dac[5] = blue;
    frame.pixels.assign(size_t{frame.width} * frame.height, 1);
    return frame;
}

SyntheticFrame unchained_frame(double seconds, uint8_t red, uint8_t green, uint8_t blue) {
    SyntheticFrame frame = solid_frame(seconds, red, green, blue);
    frame.kind = 2;
    frame.height = 400;
    frame.pixels.assign(size_t{frame.width} * frame.height, 1);
    return frame;
}

SyntheticFrame text_frame(double seconds) {
    SyntheticFrame frame;
    frame.seconds = seconds;
    frame.kind = 0;
    frame.width = 640;
    frame.height = 400;
    return frame;
}

std::string frames_raw(const std::vector<SyntheticFrame>& frames) {
    std::string out;
    auto append = [&out](const uint8_t* data, size_t bytes) {
        out.append(reinterpret_cast<const char*>(data), bytes);
    };
    FrameRecords::write_file_header(append);
    uint64_t number = 0;
    for (const SyntheticFrame& frame : frames) {
        RecordedFrame record;
        record.number = number++;
        record.time_ns = static_cast<uint64_t>(std::llround(frame.seconds * 1e9));
        record.kind = frame.kind;
        record.repeat = frame.repeat;
        record.width = frame.width;
        record.height = frame.height;
        std::copy(frame.dac.begin(), frame.dac.end(), record.dac.begin());
        record.pixels = frame.pixels;
        record.pixels.resize(size_t{frame.width} * frame.height);  // none given: all index 0
        FrameRecords::write(record, append);
    }
    return out;
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void write_solid_ppm(const std::filesystem::path& path, int width, int height, uint8_t red, uint8_t green,
                     uint8_t blue) {
    // The comment line makes read_ppm skip one in each picture written here.
    std::string bytes = "P6\n# made by a test\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int i = 0; i < width * height; ++i) {
        bytes.push_back(static_cast<char>(red));
        bytes.push_back(static_cast<char>(green));
        bytes.push_back(static_cast<char>(blue));
    }
    write_file(path, bytes);
}
