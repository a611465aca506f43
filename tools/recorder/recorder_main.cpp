// The recorder: the launcher as the `launcher` executable would run it, but
// in virtual time as fast as the host goes, with everything it shows and
// plays written to files.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "card_trace.h"
#include "frame_log.h"
#include "platform/host/built_in/built_in_intro.h"
#include "platform/host/native/native_program.h"
#include "platform/host/virtual_pc.h"
#include "recorder_options.h"
#include "recording_face.h"
#include "wav_writer.h"

// The launcher's entry point, with C linkage; main passes it to pc.run instead of calling it
// directly.
extern "C" void program_main();

namespace {
// Follows the link that Linux keeps to the running executable. If it cannot be read, the current
// folder is used.
std::filesystem::path own_folder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// Keeps the console text on one line inside its quotes in the summary. The bytes are taken as
// unsigned, so that E9h becomes \xE9 and does not turn negative and print with extra digits.
std::string escaped(const std::string& text) {
    std::string out;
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

// How the run ended: the status that pc.run returned, and whether the face stopped it at the time
// limit.
struct Outcome {
    int exit_status;
    bool time_limit;
};

// Writes one "name: value" line per figure. The trace may be null, when tracing is off, and then
// counts as 0 accesses. Returns false when the file cannot be opened or closed properly.
bool write_summary(const std::filesystem::path& path, VirtualPc& pc, const WavWriter& wav,
                   const RecordingFace& face, const CardTrace* trace, Outcome outcome) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    // A rate of 0 gives 0 seconds instead of a division by zero.
    double audio_seconds = wav.rate_hz() ? static_cast<double>(wav.frames()) / wav.rate_hz() : 0.0;
    std::fprintf(f, "frames: %llu\n", static_cast<unsigned long long>(pc.vga.frames_shown()));
    std::fprintf(f, "timer_interrupts: %llu\n", static_cast<unsigned long long>(pc.timer_interrupts()));
    std::fprintf(f, "audio_frames: %llu\n", static_cast<unsigned long long>(wav.frames()));
    std::fprintf(f, "audio_rate_hz: %u\n", wav.rate_hz());
    std::fprintf(f, "audio_seconds: %.6f\n", audio_seconds);
    std::fprintf(f, "virtual_seconds: %.6f\n", static_cast<double>(pc.now()) / nanoseconds_per_second);
    std::fprintf(f, "card_accesses: %llu\n",
                 static_cast<unsigned long long>(trace ? trace->accesses() : 0));
    std::fprintf(f, "keys_pressed: %llu\n", static_cast<unsigned long long>(face.keys_pressed()));
    std::fprintf(f, "ended: %s\n", outcome.time_limit ? "time limit" : "returned");
    std::fprintf(f, "exit_status: %d\n", outcome.exit_status);
    std::fprintf(f, "console_text: \"%s\"\n", escaped(pc.console_text()).c_str());
    // Buffered text may reach the disk only here, so a full disk can first show up as a failed
    // close.
    return std::fclose(f) == 0;
}
}  // namespace

int main(int argc, char** argv) {
    RecorderOptions options;
    std::string message;
    if (!parse_recorder_options(argc, argv, options, message)) {
        // The parser returns false for a help request as well as for an error. Only the help text
        // begins with "usage:", so that prefix decides between stdout with status 0 and stderr
        // with status 2.
        bool help = message.rfind("usage:", 0) == 0;
        std::fputs(message.c_str(), help ? stdout : stderr);
        return help ? 0 : 2;
    }
    if (options.folder.empty()) options.folder = own_folder();
    std::error_code ec;
    // A folder that exists already is no error, so a recording can be made into the same one
    // again.
    std::filesystem::create_directories(options.out, ec);
    if (ec) {
        std::fprintf(stderr, "recorder: cannot make %s: %s\n", options.out.c_str(), ec.message().c_str());
        return 2;
    }

    // Declared before pc and so destroyed after it: pc is handed this program's main and must not
    // outlive it.
    std::unique_ptr<NativeProgram> stand_in;
    if (!options.native_intro.empty()) {
        std::string error;
        stand_in = NativeProgram::load(options.native_intro, error);
        if (!stand_in) {
            std::fprintf(stderr, "recorder: cannot run %s: %s\n", options.native_intro.c_str(), error.c_str());
            return 2;
        }
    }

    VirtualPc pc(options.folder, MachineConfig{options.card_base_port});
    if (stand_in) pc.add_builtin_program("pilmo.dat", stand_in->main(), stand_in->paragraphs());
    else pc.add_program_image(built_in_intro());
    WavWriter wav(options.out / "audio.wav");
    std::unique_ptr<FrameLog> frames;
    if (options.frames) frames = std::make_unique<FrameLog>(options.out / "frames.raw");
    std::unique_ptr<CardTrace> trace;
    if (options.trace) trace = std::make_unique<CardTrace>(options.out / "card_trace.bin", pc);
    // All outputs are opened and checked before the run, so an unwritable folder is reported at
    // once and not after a long recording.
    if (!wav.ok() || (frames && !frames->ok()) || (trace && !trace->ok())) {
        std::fprintf(stderr, "recorder: cannot write into %s\n", options.out.c_str());
        return 2;
    }
    // Gets a null frame log under --no-frames.
    RecordingFace face(options, frames.get());
    pc.set_face(&face);
    pc.card.set_sink(&wav);
    if (trace) pc.ports.set_observer(trace.get());

    int status = pc.run(program_main, "LAUNCHER.COM");
    // The flush has to come while the WAV writer is still open, because the writer is the card's
    // sink. The summary follows the close and takes its audio figures from the finished recording.
    pc.card.flush();
    pc.ports.set_observer(nullptr);
    wav.close();
    Outcome outcome{status, face.time_limit_hit()};
    // The summary is tried first, so it is written even when the face has failed to write some of
    // its output.
    if (!write_summary(options.out / "summary.txt", pc, wav, face, trace.get(), outcome) || face.write_failed()) {
        std::fprintf(stderr, "recorder: could not write all of the recording into %s\n", options.out.c_str());
        return 2;
    }
    if (!options.quiet)
        std::printf("recorder: %llu frames, %llu timer interrupts, %.3f s of audio, exit status %d%s\n",
                    static_cast<unsigned long long>(pc.vga.frames_shown()),
                    static_cast<unsigned long long>(pc.timer_interrupts()),
                    wav.rate_hz() ? static_cast<double>(wav.frames()) / wav.rate_hz() : 0.0, status,
                    outcome.time_limit ? " (time limit)" : "");
    // The launcher's own exit status is passed on to whoever ran the recorder.
    return status;
}
