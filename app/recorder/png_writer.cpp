// PNG without a compression library: the image data goes into stored
// (uncompressed) deflate blocks, which every reader takes.
#include "png_writer.h"

#include <array>
#include <vector>

#include "output_file.h"

namespace {
// The usual reflected CRC-32, a byte at a time through a table built on first use. The inversions
// before and after let an earlier result be passed as `crc` to continue it.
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

void put_be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the body alone, while the CRC covers the type and the body.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    put_be32(out, static_cast<uint32_t>(body.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put_be32(out, crc32(&out[start], out.size() - start));
}

std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& raw) {
    // The zlib header: read as one big-endian number, 0x7801 is a multiple of 31, as the format
    // demands.
    std::vector<uint8_t> z = {0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        // Adler-32. Reducing at each byte keeps both sums below 65521, so they fit the 16-bit
        // halves joined below.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    size_t at = 0;
    // Runs at least once, so empty input still gets a final block.
    do {
        // A stored block's length has 16 bits. A 320x200 frame makes 200 * 961 = 192200 bytes: two
        // blocks of 65535 and one of 61130.
        size_t n = std::min<size_t>(65535, raw.size() - at);
        bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // The length again with its bits inverted, which readers check against the first.
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    // Big-endian, unlike the block lengths.
    put_be32(z, (b << 16) | a);
    return z;
}
}  // namespace

std::string write_png(const std::filesystem::path& path, const VideoFrame& frame) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t{frame.height} * (1 + 3u * frame.width));
    for (int y = 0; y < frame.height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < frame.width; ++x) {
            uint32_t rgb = frame.rgb(frame.pixels[size_t(y) * frame.width + x]);
            raw.push_back(static_cast<uint8_t>(rgb >> 16));
            raw.push_back(static_cast<uint8_t>(rgb >> 8));
            raw.push_back(static_cast<uint8_t>(rgb));
        }
    }
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    put_be32(header, frame.width);
    put_be32(header, frame.height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib_stored(raw));
    chunk(png, "IEND", {});
    OutputFile file(path);
    file.write(png.data(), png.size());
    // Closed before error() is read, so that a failed flush is reported too.
    file.close();
    return file.error();
}
