// The window launcher's command line read into WindowOptions.
#include "window_options.h"

#include <cstdlib>

#include "app/options/card_port_option.h"
#include "app/options/module_option.h"
#include "app/options/option_mistakes.h"
#include "app/options/program_name.h"
#include "app/viewer/viewer_keys.h"

#ifndef PROJECT_VERSION
#define PROJECT_VERSION "unknown"
#endif

namespace {
// The option lines; --card-port's comes from the card driver's range.
std::string usage() {
    return "usage: " + program_name() +
           " [options]\n"
           "Runs the launcher and its intro on the virtual PC, in a window with sound.\n"
           "  --folder DIR       the folder the launcher runs in (default: the current folder if it\n"
           "                     holds NOT_A_.MOD or pilmo.dat, else the program's files: beside it,\n"
           "                     or in ../share/pilmo-drask when it is installed in a bin/ folder)\n"
           "  --module FILE      play FILE in place of the folder's NOT_A_.MOD, as a copy of it\n"
           "                     over that file would play\n" +
           card_port_help(WindowOptions{}.card_base_port) +
           "  --volume N         the sound's volume, 0..100 (default: 100)\n"
           "  --mute             no sound device: silent, held to the wall clock\n"
           "  --fullscreen       start fullscreen\n"
           "  --size WxH         the window's size at the start (default: 960x720)\n"
           "  --help, --version  this text, or the version, and nothing else\n"
           "Keys:\n";
}

constexpr long smallest_side = 64;
constexpr long largest_side = 16384;
constexpr char volumes[] = "in 0..100";
constexpr char sizes[] = "WIDTHxHEIGHT, each side in 64..16384";

// Decimal digits only; a number too long to read is taken as too large.
bool whole_number(const std::string& text, long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = text.size() > 9 ? 1'000'000'000 : std::strtol(text.c_str(), nullptr, 10);
    return true;
}

bool window_size(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !whole_number(text.substr(0, x), w) || !whole_number(text.substr(x + 1), h))
        return false;
    if (w < smallest_side || w > largest_side || h < smallest_side || h > largest_side) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// What an option that takes a value takes, for the line that asks for one.
std::string takes(const std::string& option) {
    if (option == "--folder") return "a folder";
    if (option == "--module") return "a file's name";
    if (option == "--card-port") return card_port_values();
    if (option == "--volume") return std::string("a whole number ") + volumes;
    return sizes;
}

OptionsOutcome mistake(const std::string& line) { return {false, 2, program_name() + ": " + line + "\n"}; }
}  // namespace

OptionsOutcome parse_window_options(int argc, char** argv, WindowOptions& o) {
    take_program_name(argc > 0 ? argv[0] : nullptr, "launcher");
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string v;
        bool takes_value = arg == "--folder" || arg == "--module" || arg == "--card-port" || arg == "--volume" ||
                           arg == "--size";
        if (takes_value) {
            if (i + 1 >= argc) return mistake(missing_value(arg, takes(arg)));
            v = argv[++i];
        }
        if (arg == "--help" || arg == "-h") {
            return {false, 0, usage() + viewer_keys_help()};
        } else if (arg == "--version") {
            return {false, 0, program_name() + " " + PROJECT_VERSION + "\n"};
        } else if (arg == "--folder") {
            std::error_code ec;
            if (!std::filesystem::is_directory(v, ec)) return mistake(refused_value(arg, v, "a folder"));
            o.folder = v;
        } else if (arg == "--module") {
            if (std::string why = unreadable_file(v); !why.empty()) return mistake(unreadable_module(v, why));
            o.module = v;
        } else if (arg == "--card-port") {
            if (!parse_card_port(v, o.card_base_port)) return mistake(refused_value(arg, v, card_port_values()));
        } else if (arg == "--volume") {
            long n = 0;
            if (!whole_number(v, n)) return mistake(refused_value(arg, v, takes(arg)));
            if (n > 100) return mistake(refused_value(arg, v, volumes));
            o.volume_percent = static_cast<int>(n);
        } else if (arg == "--size") {
            if (!window_size(v, o.width, o.height)) return mistake(refused_value(arg, v, sizes));
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else {
            return mistake(not_an_option(arg, "the launcher",
                                         {"--folder", "--module", "--card-port", "--volume", "--size"}));
        }
    }
    return {};
}
