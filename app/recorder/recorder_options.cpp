// The recorder's command line read into RecorderOptions, with one line for each mistake.
#include "recorder_options.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

#include "app/options/card_port_option.h"
#include "app/options/module_option.h"
#include "app/options/option_mistakes.h"
#include "app/options/program_name.h"

namespace {
// The option lines; --card-port's comes from the card driver's range.
std::string usage() {
    return "usage: " + program_name() +
           " [options]\n"
           "Runs the launcher and its intro on the virtual PC in virtual time, as fast as it goes,\n"
           "and writes audio.wav, frames.raw, card_trace.bin, summary.txt and any PNGs asked for.\n"
           "  --folder DIR       folder the launcher runs in (default: the recorder's own)\n"
           "  --out DIR          folder for the recording (default: ./recording)\n"
           "  --native-intro SO  run SO as pilmo.dat instead of the built-in intro: a shared object\n"
           "                     built for this machine, run as NATIVE CODE with your rights and\n"
           "                     outside the virtual PC (for the stand-ins tests and tools build)\n"
           "  --module FILE      play FILE in place of NOT_A_.MOD, under an intro that shows nothing,\n"
           "                     to the end of its song: where the launcher's player first comes\n"
           "                     back to where it has been; audio.wav holds the song alone\n"
           "  --loops N          with --module: play on through N more returns (default: 0)\n"
           "  --length S         with --module: play S seconds of the song, to the sample, round\n"
           "                     and round as the player goes (at most 30000; with --loops, at\n"
           "                     most S seconds)\n" +
           card_port_help(RecorderOptions{}.card_base_port) +
           "  --max-seconds S    stop after S seconds of virtual time (default: 300; with --module\n"
           "                     3600, or 300 beyond --length)\n"
           "  --max-wall-seconds S  stop after S seconds of real time (default: 600)\n"
           "  --key-after N      press the final key after N frames of waiting (default: 70)\n"
           "  --png LIST         frames to save as PNG: numbers and ranges, e.g. 0,100-110\n"
           "                     (at most 100000 frames in all)\n"
           "  --png-every N      also every N-th frame\n"
           "  --no-frames        do not write frames.raw\n"
           "  --no-trace         do not write card_trace.bin\n"
           "  --quiet            print nothing but errors\n"
           "  --polled-waits     make every read of the programs' waits (slower, same recording)\n"
           "  --help, --version  this text, or the version, and nothing else\n";
}

#ifndef PROJECT_VERSION
#define PROJECT_VERSION "unknown"
#endif
std::string version_line() { return program_name() + " " + PROJECT_VERSION + "\n"; }

// The clock counts nanoseconds in 63 bits: about 9.2e9 seconds.
constexpr double longest_virtual_seconds = 9e9;
constexpr double longest_wall_seconds = 1e7;
// A WAV file's sizes are 32 bits: about 34,000 s at the card's rate with 20 voices.
constexpr double longest_module_seconds = 30000;
constexpr double time_after_the_module = 300;  // for the closing message and its key, and more
// A song played to its end is stopped here if it has not come back by then.
constexpr double longest_song_seconds = 3600;
constexpr uint64_t most_loops = 1'000'000;
constexpr uint64_t most_frames = 1'000'000'000'000;  // far beyond any run's
constexpr uint64_t most_key_wait_frames = 1'000'000'000;
// The frames --png lists in all, counted before any is kept: a list in a
// short argument could name millions, each kept as a number and then a file.
constexpr uint64_t most_png_frames = 100'000;

std::string seconds_up_to(double most) {
    char text[96];
    std::snprintf(text, sizeof text, "a number of seconds above 0, at most %.0f (such as 12 or 0.5)", most);
    return text;
}

bool digits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A number of seconds as written in plain decimal (digits, and a point and
// digits after them): above 0 and at most `most`. No sign, space, exponent,
// hexadecimal, infinity or NaN.
bool seconds(const std::string& text, double most, double& out) {
    size_t point = text.find('.');
    if (!digits(text.substr(0, point)) || (point != std::string::npos && !digits(text.substr(point + 1))))
        return false;
    out = std::strtod(text.c_str(), nullptr);
    return out > 0 && out <= most;
}

// Decimal digits only: no sign, no spaces, no fraction or exponent.
bool whole_number(const std::string& text, uint64_t most, uint64_t& out) {
    if (text.size() > 19 || !digits(text)) return false;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return out <= most;
}

// Numbers and ranges, "0,100-110"; each range is first checked and counted,
// and only a list of at most most_png_frames frames is kept.
bool frame_list(const std::string& text, std::set<uint64_t>& out) {
    if (text.empty() || text.back() == ',') return false;
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    std::stringstream items(text);
    std::string item;
    uint64_t listed = 0;
    while (std::getline(items, item, ',')) {
        size_t dash = item.find('-');
        uint64_t first = 0, last = 0;
        if (!whole_number(item.substr(0, dash), most_frames, first)) return false;
        last = first;
        if (dash != std::string::npos && !whole_number(item.substr(dash + 1), most_frames, last)) return false;
        if (last < first) return false;
        listed += last - first + 1;  // at most 1e12 + 1 at a time: no overflow before the bound stops it
        if (listed > most_png_frames) return false;
        ranges.emplace_back(first, last);
    }
    for (auto [first, last] : ranges)
        for (uint64_t f = first; f <= last; ++f) out.insert(f);
    return true;
}

bool folder_exists(const std::string& path) {
    std::error_code ec;
    // The error_code form returns false on a failure instead of throwing.
    return std::filesystem::is_directory(path, ec);
}

// The options that take no value, set in o; false for any other argument.
bool flag(const std::string& arg, RecorderOptions& o) {
    if (arg == "--no-frames") {
        o.frames = false;
    } else if (arg == "--no-trace") {
        o.trace = false;
    } else if (arg == "--quiet") {
        o.quiet = true;
    } else if (arg == "--polled-waits") {
        o.polled_waits = true;
    } else {
        return false;
    }
    return true;
}

// How an option that takes a value took it.
enum class Taken { yes, refused, unknown };

// The value v (empty where the command line ended) of the option arg, into
// o; `takes` says what the value must be, for the line that asks for one or
// refuses it. Refused: `message` holds the whole line where there is more
// to say.
Taken option_value(const std::string& arg, const std::string& v, RecorderOptions& o, bool& max_seconds_given,
                   std::string& takes, std::string& message) {
    uint64_t n = 0;
    bool ok = true;
    if (arg == "--folder") {
        ok = folder_exists(v);
        takes = "a folder";
        o.folder = v;
    } else if (arg == "--out") {
        ok = !v.empty();
        takes = "a folder's name";
        o.out = v;
    } else if (arg == "--native-intro") {
        ok = !v.empty();
        takes = "a file's name";
        o.native_intro = v;
    } else if (arg == "--module") {
        ok = !v.empty();
        takes = "a file's name";
        if (std::string why = ok ? unreadable_file(v) : ""; !why.empty()) {
            message = program_name() + ": " + unreadable_module(v, why) + "\n";
            ok = false;
        }
        o.module = v;
    } else if (arg == "--length") {
        ok = seconds(v, longest_module_seconds, o.length_seconds);
        takes = seconds_up_to(longest_module_seconds);
    } else if (arg == "--loops") {
        ok = whole_number(v, most_loops, n);
        takes = "a whole number of returns, at most " + std::to_string(most_loops);
        o.loops = n;
    } else if (arg == "--card-port") {
        ok = parse_card_port(v, o.card_base_port);
        takes = card_port_values();
    } else if (arg == "--max-seconds") {
        ok = seconds(v, longest_virtual_seconds, o.max_seconds);
        takes = seconds_up_to(longest_virtual_seconds);
        max_seconds_given = true;
    } else if (arg == "--max-wall-seconds") {
        ok = seconds(v, longest_wall_seconds, o.max_wall_seconds);
        takes = seconds_up_to(longest_wall_seconds);
    } else if (arg == "--key-after") {
        ok = whole_number(v, most_key_wait_frames, n);
        takes = "a whole number of frames, at most " + std::to_string(most_key_wait_frames);
        o.key_after_frames = static_cast<int>(n);
    } else if (arg == "--png") {
        ok = frame_list(v, o.png_frames);
        takes = "a list of frame numbers up to " + std::to_string(most_frames) +
                " and ranges of them (0,100-110), at most " + std::to_string(most_png_frames) + " frames in all";
    } else if (arg == "--png-every") {
        ok = whole_number(v, most_frames, n) && n >= 1;
        takes = "a whole number from 1 to " + std::to_string(most_frames);
        o.png_every = n;
    } else {
        return Taken::unknown;
    }
    return ok ? Taken::yes : Taken::refused;
}

// The options that go together or not at all, and --module's default time
// limit; false with the line in `message` where they do not agree.
bool options_agree(RecorderOptions& o, bool max_seconds_given, std::string& message) {
    if (o.module.empty() && o.length_seconds != 0) {
        message = program_name() + ": --length goes with --module FILE, the module it plays for so long\n";
        return false;
    }
    if (o.module.empty() && o.loops) {
        message = program_name() + ": --loops goes with --module FILE, the module whose song it plays again\n";
        return false;
    }
    if (!o.module.empty() && !o.native_intro.empty()) {
        message = program_name() + ": --module and --native-intro each bring their own intro: give one\n";
        return false;
    }
    if (!o.module.empty() && o.card_base_port == 0) {
        message = program_name() +
                  ": --card-port none: --module plays FILE on the sound card, and there would be none\n";
        return false;
    }
    if (!o.module.empty() && !max_seconds_given)
        o.max_seconds = o.length_seconds ? o.length_seconds + time_after_the_module : longest_song_seconds;
    return true;
}
}  // namespace

bool parse_recorder_options(int argc, char** argv, RecorderOptions& o, std::string& message) {
    take_program_name(argc > 0 ? argv[0] : nullptr, "recorder");
    bool max_seconds_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            message = usage();
            return false;
        }
        if (arg == "--version") {
            message = version_line();
            return false;
        }
        if (flag(arg, o)) continue;
        const bool given = i + 1 < argc;
        const std::string v = given ? argv[i + 1] : "";
        std::string takes;  // what a value must be, for the line that refuses one
        const Taken taken = option_value(arg, v, o, max_seconds_given, takes, message);
        if (taken == Taken::unknown) {
            message = program_name() + ": " +
                      not_an_option(arg, "the recorder",
                                    {"--folder", "--out", "--native-intro", "--module", "--length", "--loops",
                                     "--card-port", "--max-seconds", "--max-wall-seconds", "--key-after", "--png",
                                     "--png-every"}) +
                      "\n";
            return false;
        }
        if (!given) {
            message = program_name() + ": " + missing_value(arg, takes) + "\n";
            return false;
        }
        if (taken == Taken::refused) {
            if (message.empty()) message = program_name() + ": " + refused_value(arg, v, takes) + "\n";
            return false;
        }
        ++i;  // past the value
    }
    return options_agree(o, max_seconds_given, message);
}

bool asked_for_text(const std::string& message) { return message == usage() || message == version_line(); }
