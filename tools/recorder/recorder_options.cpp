/*
 * Walks the command line once from left to right and stores each option in the caller's
 * RecorderOptions. Each branch reads its value and records in one flag whether it was acceptable;
 * a single check at the end of the loop turns a refusal into a message followed by the usage text.
 * Options that are not given keep the values the caller passed in.
 */
#include "recorder_options.h"

#include <cstdlib>
#include <sstream>

namespace {
// The first word matters: main recognizes a help request by the "usage:" at the start of the
// message.
const char usage[] =
    "usage: recorder [options]\n"
    "Runs the launcher and its intro on the virtual PC in virtual time, as fast as it goes,\n"
    "and writes audio.wav, frames.raw, card_trace.bin, summary.txt and any PNGs asked for.\n"
    "  --folder DIR       folder the launcher runs in (default: the recorder's own)\n"
    "  --out DIR          folder for the recording (default: ./recording)\n"
    "  --native-intro SO  run SO as pilmo.dat instead of the built-in intro: a shared object\n"
    "                     built for this machine, run as NATIVE CODE with your rights and\n"
    "                     outside the virtual PC (for the stand-ins tests and tools build)\n"
    "  --card-port HEX    the card's base port, 210..260, or none (default: 240)\n"
    "  --max-seconds S    stop after S seconds of virtual time (default: 300)\n"
    "  --key-after N      press the final key after N frames of waiting (default: 70)\n"
    "  --png LIST         frames to save as PNG: numbers and ranges, e.g. 0,100-110\n"
    "  --png-every N      also every N-th frame\n"
    "  --no-frames        do not write frames.raw\n"
    "  --no-trace         do not write card_trace.bin\n"
    "  --quiet            print nothing but errors\n";

// The whole text must be a number: "12x" is refused for what is left over, and empty text by its
// own test, since strtod stops at its end too.
bool number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == 0;
}

// Adds to the set, so repeated --png options add up and duplicates merge: "0,100-110" gives 12
// frames. Items before a bad one stay in the set.
bool frame_list(const std::string& text, std::set<uint64_t>& out) {
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        char* end = nullptr;
        uint64_t first = std::strtoull(item.c_str(), &end, 10);
        uint64_t last = first;
        if (end == item.c_str()) return false;
        if (*end == '-') {
            const char* second = end + 1;
            last = std::strtoull(second, &end, 10);
            // The order is tested before the subtraction, which would wrap around for a backward
            // range. The size limit keeps a mistyped range from filling memory.
            if (end == second || last < first || last - first > 1'000'000) return false;
        }
        if (*end) return false;
        for (uint64_t f = first; f <= last; ++f) out.insert(f);
    }
    return true;
}
}  // namespace

bool parse_recorder_options(int argc, char** argv, RecorderOptions& o, std::string& message) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on to the value, so the loop does not take it for an option. Fails when the
        // option is the last argument.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        double d = 0;
        bool ok = true;
        if (arg == "--help" || arg == "-h") {
            message = usage;
            return false;
        } else if (arg == "--folder") {
            ok = value(v);
            o.folder = v;
        } else if (arg == "--out") {
            ok = value(v);
            o.out = v;
        } else if (arg == "--native-intro") {
            ok = value(v) && !v.empty();
            o.native_intro = v;
        } else if (arg == "--card-port") {
            ok = value(v);
            if (ok && v == "none") {
                // Port 0 stands for a machine without the card.
                o.card_base_port = 0;
            } else if (ok) {
                char* end = nullptr;
                unsigned long port = std::strtoul(v.c_str(), &end, 16);
                // Leaves the six ports 210h, 220h and so on up to 260h.
                ok = *end == 0 && port >= 0x210 && port <= 0x260 && port % 0x10 == 0;
                o.card_base_port = static_cast<uint16_t>(port);
            }
        } else if (arg == "--max-seconds") {
            ok = value(v) && number(v, d) && d > 0;
            o.max_seconds = d;
        } else if (arg == "--key-after") {
            // The upper limit keeps the cast within int; a fraction is dropped, so 70.9 becomes
            // 70.
            ok = value(v) && number(v, d) && d >= 0 && d < 1e9;
            o.key_after_frames = static_cast<int>(d);
        } else if (arg == "--png") {
            ok = value(v) && frame_list(v, o.png_frames);
        } else if (arg == "--png-every") {
            ok = value(v) && number(v, d) && d >= 1;
            o.png_every = static_cast<uint64_t>(d);
        } else if (arg == "--no-frames") {
            o.frames = false;
        } else if (arg == "--no-trace") {
            o.trace = false;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else {
            ok = false;
        }
        // Fields are set before this check, so after a false return the options may hold a refused
        // value and should not be used.
        if (!ok) {
            message = "recorder: bad option or value: " + arg + "\n" + usage;
            return false;
        }
    }
    return true;
}
