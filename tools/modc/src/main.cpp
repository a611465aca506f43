// modc: compiles song sources into MOD files, and previews modules as WAV.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "module.h"
#include "preview.h"
#include "song_parser.h"

namespace {

const char* usage =
    "usage:\n"
    "  modc compile SONG -o MODULE [--wav WAV] [--card-kb KB]\n"
    "                                            compile a song source (and preview it)\n"
    "  modc render MODULE -o WAV [--seconds S] [--tail S] [--mute CHANNELS]\n"
    "                                            preview a module: until it loops, plus a tail\n"
    "  modc info MODULE                          print a module's header, samples and order\n";

// When the file cannot be opened, `out` keeps its old value; an empty file counts as success and
// gives an empty string.
bool read_file(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

// Writes beside the target and renames, so that no partial file is left.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary name lies in the target's own folder because a rename cannot in general cross
    // file systems.
    const std::string tmp = path + ".tmp";
    {
        // The inner scope ends the stream's life, so the file is closed before the rename below.
        std::ofstream f(tmp, std::ios::binary);
        if (!f) return false;
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

// A numeric option's value; a malformed one ends the program with usage status.
double number(const std::string& option, const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12x" leaves *end non-zero and is
    // refused. Empty text needs its own test, since it would otherwise pass as 0.
    if (text.empty() || *end || v < 0) {
        std::cerr << "modc: " << option << " takes a number, not '" << text << "'\n";
        std::exit(2);
    }
    return v;
}

// Half of full scale gives 20 * log10(0.5), about -6.02. Silence has no finite logarithm, so 0
// maps to -999.
double dbfs(double v) { return v > 0 ? 20.0 * std::log10(v) : -999.0; }

int preview(const modc::Module& module, const std::string& wav, const modc::PreviewOptions& options) {
    const modc::PreviewResult audio = modc::render_preview(module, options);
    if (std::string error = modc::write_wav(wav, audio); !error.empty()) {
        std::cerr << "modc: " << error << "\n";
        return 1;
    }
    if (audio.looped)
        std::printf("plays %.2f s before it loops back to %.2f s\n", audio.loop_at_seconds,
                    audio.loop_target_seconds);
    else std::printf("did not loop within %.1f s\n", audio.stereo.size() / 2.0 / audio.rate);
    if (audio.restart_seconds >= 0)
        std::printf(
            "runs past its last position at %.2f s (%.3f s after its first row) and goes on at the restart "
            "position\n",
            audio.restart_seconds, audio.restart_seconds - audio.first_row_seconds);
    std::printf("peak %.2f dBFS, rms %.2f dBFS, %d clipped frames, %s at %d Hz\n", dbfs(audio.peak),
                dbfs(audio.rms), audio.clipped, wav.c_str(), audio.rate);
    return 0;
}

// Prints its own reason for a failure, so callers only have to turn an empty result into exit
// status 1.
std::optional<modc::Module> load_module(const std::string& path) {
    std::string text;
    if (!read_file(path, text)) {
        std::cerr << "modc: cannot read " << path << "\n";
        return std::nullopt;
    }
    auto m = modc::read_module(std::vector<uint8_t>(text.begin(), text.end()));
    if (!m) std::cerr << "modc: " << path << " is not a module (too short for its header and patterns)\n";
    return m;
}

int info(const modc::Module& m) {
    std::printf("title \"%s\", layout %s, %d channels, %d positions, restart %d, %d patterns\n", m.title.c_str(),
                modc::layout_info(m.layout).keyword, m.channels, m.song_length, m.restart, m.pattern_count());
    std::printf("order:");
    for (int i = 0; i < m.song_length; ++i) std::printf(" %d", m.order[i]);
    std::printf("\n");
    int total = 0;
    for (size_t s = 0; s < m.samples.size(); ++s) {
        const modc::ModuleSample& smp = m.samples[s];
        // Empty slots are skipped but still counted, so the printed numbers remain the ones that
        // pattern cells use.
        if (smp.data.empty()) continue;
        total += static_cast<int>(smp.data.size());
        std::printf("%2zu %-22s %6zu bytes  volume %2d  finetune %2d", s + 1, smp.name.c_str(), smp.data.size(),
                    smp.volume, smp.finetune);
        if (smp.loop_length > 2) std::printf("  loop %d+%d", smp.loop_start, smp.loop_length);
        std::printf("\n");
    }
    std::printf("sample data %d bytes\n", total);
    return 0;
}

// What the command line asks for.
struct Arguments {
    std::string command;
    std::string input, output, wav;
    modc::PreviewOptions preview;
    int card_bytes = modc::card_memory_bytes;
};

// --card-kb: a whole number of KB.
std::optional<int> card_bytes(const std::string& option, const std::string& text) {
    const double kb = number(option, text);
    if (kb < 1 || kb > 16384 || kb != std::floor(kb)) {
        std::cerr << "modc: --card-kb takes a whole number of KB, 1 to 16384\n";
        return std::nullopt;
    }
    return static_cast<int>(kb) * 1024;
}

// --mute: channel numbers separated by commas, as a mask.
std::optional<unsigned> mute_mask(const std::string& option, const std::string& text) {
    unsigned mask = 0;
    std::stringstream list(text);
    for (std::string c; std::getline(list, c, ',');) {
        const double channel = number(option, c);
        if (channel < 1 || channel > 8) {
            std::cerr << "modc: --mute takes channel numbers 1 to 8\n";
            return std::nullopt;
        }
        mask |= 1u << (static_cast<int>(channel) - 1);
    }
    return mask;
}

// The command line read; nothing, after its message, when it is wrong.
std::optional<Arguments> read_arguments(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::cerr << usage;
        return std::nullopt;
    }
    Arguments r;
    r.command = args[0];
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                std::cerr << "modc: " << a << " needs a value\n";
                std::exit(2);
            }
            return args[++i];
        };
        if (a == "-o") r.output = value();
        else if (a == "--wav") r.wav = value();
        else if (a == "--seconds") r.preview.seconds = number(a, value());
        else if (a == "--tail") r.preview.tail_seconds = number(a, value());
        else if (a == "--card-kb") {
            const std::optional<int> bytes = card_bytes(a, value());
            if (!bytes) return std::nullopt;
            r.card_bytes = *bytes;
        } else if (a == "--mute") {
            const std::optional<unsigned> mask = mute_mask(a, value());
            if (!mask) return std::nullopt;
            r.preview.mute_mask |= *mask;
        } else if (r.input.empty() && a[0] != '-') r.input = a;
        else {
            std::cerr << "modc: unexpected argument " << a << "\n" << usage;
            return std::nullopt;
        }
    }
    if (r.input.empty()) {
        std::cerr << usage;
        return std::nullopt;
    }
    return r;
}

int compile(const Arguments& a) {
    if (a.output.empty()) {
        std::cerr << "modc: compile needs -o MODULE\n";
        return 2;
    }
    std::string text;
    if (!read_file(a.input, text)) {
        std::cerr << "modc: cannot read " << a.input << "\n";
        return 1;
    }
    const modc::CompileResult result = modc::compile_song(text, a.input, a.card_bytes);
    if (!result.errors.empty()) {
        for (const modc::Diagnostic& d : result.errors) std::cerr << d.text() << "\n";
        std::error_code ec;
        std::filesystem::remove(a.output, ec);  // a stale module must not pass for this one
        return 1;
    }
    if (!write_file(a.output, result.bytes)) {
        std::cerr << "modc: cannot write " << a.output << "\n";
        return 1;
    }
    return a.wav.empty() ? 0 : preview(result.module, a.wav, a.preview);
}

int render(const Arguments& a) {
    if (a.output.empty()) {
        std::cerr << "modc: render needs -o WAV\n";
        return 2;
    }
    auto m = load_module(a.input);
    return m ? preview(*m, a.output, a.preview) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = read_arguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!arguments) return 2;
    if (arguments->command == "compile") return compile(*arguments);
    if (arguments->command == "render") return render(*arguments);
    if (arguments->command == "info") {
        auto m = load_module(arguments->input);
        return m ? info(*m) : 1;
    }
    std::cerr << "modc: unknown command " << arguments->command << "\n" << usage;
    return 2;
}
