/*
 * Builds a whole PNG in memory and writes it in one go. The rows, each behind a filter byte, are
 * wrapped in a zlib stream of stored blocks, and that stream becomes the body of the single IDAT
 * chunk.
 */
#include "png_file.h"

#include <array>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// Inverting on entry and on exit lets an earlier result be passed in as crc to continue over more
// data.
uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// PNG numbers, and the zlib checksum, are stored with the high byte first.
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    put_u32(out, uint32_t(body.size()));
    // The checksum covers the type and the body but not the length, so these two are joined first.
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put_u32(out, crc32(typed.data(), typed.size()));
}

std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& raw) {
    // The zlib header: deflate with a 32K window, the second byte making the pair divisible by 31.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    // The body runs at least once, so empty input still gets its final block.
    do {
        // A stored block has a 16-bit length, so 70000 bytes split into 65535 and 4465.
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        // The length is repeated inverted, as the stored format requires.
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32, taken over the raw bytes and not over the block headers.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put_u32(z, (b << 16) | a);
    return z;
}

}  // namespace

void write_png(const std::string& path, const RgbImage& image) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(image.height) * (image.width * 3 + 1));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // filter: none
        const uint8_t* row = image.pixel(0, y);
        raw.insert(raw.end(), row, row + image.width * 3);
    }
    std::vector<uint8_t> header;
    put_u32(header, uint32_t(image.width));
    put_u32(header, uint32_t(image.height));
    // Eight bits per sample, colour type 2 (RGB), then default compression and filtering, without
    // interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put_chunk(file, "IHDR", header);
    put_chunk(file, "IDAT", zlib_stored(raw));
    put_chunk(file, "IEND", {});

    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // A failed open also leaves the stream bad, so it is reported here too.
    if (!f) throw std::runtime_error("cannot write " + path);
}
