// MOD files written from a module and read back as the player's loader reads
// them, and a song compiled into one: parsed, its samples synthesised, fitted
// to the card.
#include "module.h"

#include <algorithm>
#include <cstring>

#include "song_parser.h"
#include "synth.h"

namespace modc {

namespace {

void put_text(std::vector<uint8_t>& out, const std::string& s, size_t width) {
    // Longer text is cut, and text that fills the whole width gets no terminating zero, which is
    // why get_text also stops at the width.
    for (size_t i = 0; i < width; ++i) out.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}

void put_word(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

int get_word(const std::vector<uint8_t>& b, size_t at) { return b[at] << 8 | b[at + 1]; }

std::string get_text(const std::vector<uint8_t>& b, size_t at, size_t width) {
    std::string s;
    for (size_t i = 0; i < width && b[at + i]; ++i) s.push_back(static_cast<char>(b[at + i]));
    return s;
}

}  // namespace

std::vector<uint8_t> write_module(const Module& m) {
    const LayoutInfo& info = layout_info(m.layout);
    const bool words = m.layout != Layout::samples15;  // loop values in words or in bytes
    std::vector<uint8_t> out;
    put_text(out, m.title, 20);
    for (int s = 0; s < info.sample_slots; ++s) {
        const ModuleSample blank;
        const ModuleSample& smp = s < static_cast<int>(m.samples.size()) ? m.samples[s] : blank;
        put_text(out, smp.name, 22);
        // Counted in words, so 1000 bytes are stored as 500. The data needs an even size, or later
        // samples would be read one byte off.
        put_word(out, static_cast<int>(smp.data.size() / 2));
        out.push_back(static_cast<uint8_t>(smp.finetune & 0x0F));
        out.push_back(static_cast<uint8_t>(smp.volume));
        const bool loops = smp.loop_length > 2;
        // A loop at 200 of 400 bytes is stored as 100 and 200 in words, or unchanged in the
        // 15-sample layout. Without a loop the pair is 0 and 1.
        put_word(out, loops ? (words ? smp.loop_start / 2 : smp.loop_start) : 0);
        put_word(out, loops ? (words ? smp.loop_length / 2 : smp.loop_length) : 1);
    }
    out.push_back(static_cast<uint8_t>(m.song_length));
    out.push_back(static_cast<uint8_t>(m.restart));
    out.insert(out.end(), m.order.begin(), m.order.end());
    // A 15-sample file has pattern data at offset 1080. Its first byte there
    // begins a cell, whose low nibble holds period bits 11..8: at most 3 for
    // periods up to 856, while every signature's first byte has 6 or more
    // there, so no such file is mistaken for a 31-sample layout.
    if (words) out.insert(out.end(), info.signature, info.signature + 4);
    out.insert(out.end(), m.patterns.begin(), m.patterns.end());
    for (int s = 0; s < info.sample_slots && s < static_cast<int>(m.samples.size()); ++s)
        for (int8_t v : m.samples[s].data) out.push_back(static_cast<uint8_t>(v));
    return out;
}

std::optional<Module> read_module(const std::vector<uint8_t>& b) {
    Module m;
    size_t header = 600;
    int slots = 15;
    m.layout = Layout::samples15;
    if (b.size() >= 1084) {
        for (Layout l : {Layout::mk, Layout::flt4, Layout::chn6, Layout::chn8, Layout::octa}) {
            if (std::memcmp(&b[1080], layout_info(l).signature, 4) == 0) {
                m.layout = l;
                header = 1084;
                slots = 31;
                break;
            }
        }
    }
    if (b.size() < header) return std::nullopt;
    m.channels = layout_info(m.layout).channels;
    m.title = get_text(b, 0, 20);
    // 20 title bytes, 30 a sample, then song length and restart: 20 + 31 * 30 + 2 = 952, or 20 +
    // 15 * 30 + 2 = 472.
    const size_t order_at = header == 1084 ? 952 : 472;
    m.song_length = b[order_at - 2];
    m.restart = b[order_at - 1];
    std::copy(b.begin() + order_at, b.begin() + order_at + 128, m.order.begin());
    // All 128 entries count, even those beyond the song length. A largest entry of 5 with 4
    // channels means 6 patterns, 6144 bytes.
    const int count = 1 + *std::max_element(m.order.begin(), m.order.end());
    const size_t pattern_bytes = static_cast<size_t>(count) * 256 * m.channels;
    if (b.size() < header + pattern_bytes) return std::nullopt;
    m.patterns.assign(b.begin() + header, b.begin() + header + pattern_bytes);
    size_t at = header + pattern_bytes;
    for (int s = 0; s < slots; ++s) {
        const size_t h = 20 + 30 * s;
        ModuleSample smp;
        smp.name = get_text(b, h, 22);
        const size_t length = 2 * static_cast<size_t>(get_word(b, h + 22));
        smp.finetune = b[h + 24] & 0x0F;
        smp.volume = b[h + 25];
        const int scale = slots == 31 ? 2 : 1;
        smp.loop_start = get_word(b, h + 26) * scale;
        smp.loop_length = get_word(b, h + 28) * scale;
        // A file cut off within its samples is still accepted: with 1000 bytes declared and 300
        // left, the sample gets 300. `at` advances by the declared length all the same, so later
        // samples come out empty.
        const size_t available = at < b.size() ? std::min(length, b.size() - at) : 0;
        smp.data.assign(reinterpret_cast<const int8_t*>(b.data() + at),
                        reinterpret_cast<const int8_t*>(b.data() + at + available));
        at += length;
        m.samples.push_back(std::move(smp));
    }
    return m;
}

CompileResult compile_song(std::string_view text, const std::string& file_name, int card_bytes) {
    CompileResult result;
    ParseResult parsed = parse_song(text, file_name);
    if (!parsed.errors.empty()) {
        result.errors = std::move(parsed.errors);
        return result;
    }
    const Song& song = parsed.song;
    const LayoutInfo& info = layout_info(song.layout);
    Module& m = result.module;
    m.layout = song.layout;
    m.channels = info.channels;
    m.title = song.title;
    m.song_length = static_cast<int>(song.order.size());
    m.restart = song.restart;
    std::copy(song.order.begin(), song.order.end(), m.order.begin());
    m.samples.resize(info.sample_slots);
    int samples_bytes = 0;
    for (const SampleRecipe& r : song.samples) {
        ModuleSample& smp = m.samples[r.number - 1];
        smp.name = r.name;
        smp.finetune = r.finetune & 0x0F;
        smp.volume = r.volume;
        smp.loop_start = r.loop_start;
        smp.loop_length = r.loop_length;
        smp.data = synthesize(r);
        samples_bytes += r.length + 1;
    }
    // Tested after the loop so that the message can give the full total. The module is partly
    // filled by then, but the bytes stay empty.
    if (samples_bytes > card_bytes) {
        result.errors.push_back({file_name, 0,
                                 "the samples take " + std::to_string(samples_bytes) +
                                     " bytes of card memory; the card holds " + std::to_string(card_bytes)});
        return result;
    }
    // A reader finds the samples from the largest order entry, so the song has to hold exactly one
    // pattern more than that number; a surplus pattern would be read as sample data.
    for (const Pattern& p : song.patterns) {
        for (const Cell& c : p.cells) {
            // Period and effect are not masked, so they must fit 12 and 4 bits or they would spill
            // into the sample number. Sample 17, period 428, effect 12 gives 11 AC 1C.
            m.patterns.push_back(static_cast<uint8_t>((c.sample & 0xF0) | (c.period >> 8)));
            m.patterns.push_back(static_cast<uint8_t>(c.period));
            m.patterns.push_back(static_cast<uint8_t>((c.sample & 0x0F) << 4 | c.effect));
            m.patterns.push_back(c.param);
        }
    }
    result.bytes = write_module(m);
    return result;
}

}  // namespace modc
