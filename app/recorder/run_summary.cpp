// summary.txt's lines, written from the facts of a run.
#include "run_summary.h"

#include <cstdio>

namespace {
// Keeps the result on one line of printable ASCII, so it can stand between quotes: a tab becomes
// \x09, a quote gets a backslash before it.
std::string escaped(const std::string& text) {
    std::string out;
    // Unsigned, so that bytes from 80h up compare as large values and print as two hex digits.
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

template <typename... Args>
void line(std::string& out, const char* format, Args... args) {
    // snprintf cuts at 127 characters, and a cut line would lose its newline: keep formats short.
    char text[128];
    std::snprintf(text, sizeof text, format, args...);
    out += text;
}
}  // namespace

std::string summary_text(const RunFacts& f) {
    std::string out;
    line(out, "frames: %llu\n", static_cast<unsigned long long>(f.frames));
    line(out, "timer_interrupts: %llu\n", static_cast<unsigned long long>(f.timer_interrupts));
    line(out, "audio_frames: %llu\n", static_cast<unsigned long long>(f.audio_frames));
    line(out, "audio_rate_hz: %u\n", f.audio_rate_hz);
    line(out, "audio_seconds: %.6f\n", f.audio_seconds());
    line(out, "virtual_seconds: %.6f\n", static_cast<double>(f.virtual_time) / nanoseconds_per_second);
    if (f.song_seconds) line(out, "song_seconds: %.6f\n", *f.song_seconds);
    line(out, "card_accesses: %llu\n", static_cast<unsigned long long>(f.card_accesses));
    line(out, "keys_pressed: %llu\n", static_cast<unsigned long long>(f.keys_pressed));
    line(out, "ended: %s\n", f.ended);
    line(out, "exit_status: %d\n", f.exit_status);
    out += "console_text: \"" + escaped(f.console_text) + "\"\n";
    if (f.audio_sha256) out += "audio_sha256: " + Sha256::hex(*f.audio_sha256) + "\n";
    if (f.frames_sha256) out += "frames_sha256: " + Sha256::hex(*f.frames_sha256) + "\n";
    return out;
}

RunFacts run_facts(const LauncherEnd& end) {
    RunFacts facts;
    facts.frames = end.frames;
    facts.timer_interrupts = end.timer_interrupts;
    facts.virtual_time = end.virtual_time;
    facts.exit_status = end.status;
    facts.console_text = end.console_text;
    return facts;
}
