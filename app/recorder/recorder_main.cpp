// The recorder: the launcher as the `launcher` executable would run it, but
// in virtual time as fast as the host goes, with everything it shows and
// plays written to files. Every write is checked; the summary is written
// last, only once every other file is complete.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "app/options/program_name.h"
#include "app/options/card_port_option.h"
#include "app/session/built_in_intro.h"
#include "app/session/idle_intro.h"
#include "app/session/launcher_folder.h"
#include "app/session/launcher_session.h"
#include "app/session/song_watch.h"
#include "card_trace.h"
#include "frame_log.h"
#include "output_file.h"
#include "launcher/loader/module_loader.h"
#include "launcher/player/player_state.h"
#include "platform/host/native/native_program.h"
#include "progress_line.h"
#include "recorder_options.h"
#include "recording_face.h"
#include "run_summary.h"
#include "song_sound.h"
#include "standard_output.h"
#include "stop_signals.h"
#include "wall_clock_limit.h"
#include "wav_writer.h"

namespace {
constexpr int failed_status = 2;
constexpr int not_played_status = 1;  // the module given could not be played

// Closes every file of the recording, completes `facts` with the sound's
// and writes the summary; returns the line that says what failed, or
// nothing. A run cut off leaves out the card accesses since its last frame,
// to which the machine may still be adding.
std::string finish(RecordingFiles& files, RunFacts& facts, OutputFile& summary, bool cut_off) {
    std::string error = files.error();
    if (!files.wav->close() && error.empty()) error = files.wav->file().error();
    if (files.frames && !files.frames->close() && error.empty()) error = files.frames->error();
    if (files.trace && !(cut_off ? files.trace->close_as_is() : files.trace->close()) && error.empty())
        error = files.trace->file().error();
    if (!error.empty()) {
        // No summary at all: it would speak for files that are not whole.
        summary.close();
        std::error_code ec;
        std::filesystem::remove(summary.path(), ec);
        return error;
    }
    facts.audio_frames = files.wav->frames();
    facts.audio_rate_hz = files.wav->rate_hz();
    facts.audio_sha256 = files.wav->sha256();
    if (files.frames) facts.frames_sha256 = files.frames->sha256();
    std::string text = summary_text(facts);
    summary.write(text.data(), text.size());
    summary.close();
    return summary.error();
}

// Which file ended the run, having all its format can count.
std::string full_line(const RecordingFiles& files) {
    if (files.wav->full()) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "%s: audio.wav holds all the sound a WAV header can count (%.3f s): the recording ends "
                      "there\n",
                      program_name().c_str(),
                      files.wav->rate_hz() ? static_cast<double>(files.wav->frames()) / files.wav->rate_hz() : 0.0);
        return line;
    }
    return program_name() +
           ": card_trace.bin counts interrupts and output frames in 32 bits, and this run has passed them: "
           "the recording ends there\n";
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// The line at the end, on standard output; false if it did not get there.
bool report(const RecorderOptions& options, const RunFacts& facts) {
    if (options.quiet) return true;
    std::string ended = std::string(facts.ended) == "returned" ? "" : " (" + std::string(facts.ended) + ")";
    char line[256];
    std::snprintf(line, sizeof line, "%s: %llu frames, %llu timer interrupts, %.3f s of audio, exit status %d%s\n",
                  program_name().c_str(), static_cast<unsigned long long>(facts.frames),
                  static_cast<unsigned long long>(facts.timer_interrupts), facts.audio_seconds(), facts.exit_status,
                  ended.c_str());
    return say(stdout, line, program_name().c_str());
}

// The output folder made where it is missing; false, said on standard error, if it cannot be.
bool make_out_folder(const std::filesystem::path& out) {
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec)
        std::fprintf(stderr, "%s: cannot make %s: %s\n", program_name().c_str(), out.c_str(), ec.message().c_str());
    return !ec;
}

// The stand-in intro --native-intro names, loaded where one is named;
// false, said on standard error, if it cannot be.
bool load_stand_in(const RecorderOptions& options, std::unique_ptr<NativeProgram>& stand_in) {
    if (options.native_intro.empty()) return true;
    std::string error;
    stand_in = NativeProgram::load(options.native_intro, error);
    if (!stand_in)
        std::fprintf(stderr, "%s: cannot run %s: %s\n", program_name().c_str(), options.native_intro.c_str(),
                     error.c_str());
    return stand_in != nullptr;
}

// The launcher's run as the options ask for it. The intro exec runs: the
// stand-in, the idle intro under a module of one's own (its song watched
// by `song`), or the built-in intro, which the folder's pilmo.dat lets run.
LauncherSetup launcher_setup(const RecorderOptions& options, const NativeProgram* stand_in, const SongWatch* song) {
    LauncherSetup setup;
    setup.folder = options.folder;
    setup.machine = {options.card_base_port, options.polled_waits};
    if (stand_in) {
        setup.intro = {stand_in->main(), stand_in->paragraphs()};
    } else if (song) {
        setup.module = options.module;
        setup.intro = idle_intro(*song);
    } else {
        setup.intro = built_in_intro();
    }
    return setup;
}

// The files of a recording and what writes each.
struct Recording {
    RecordingFiles files;
    std::unique_ptr<WavWriter> wav;
    std::unique_ptr<FrameLog> frames;  // null: not asked for
    std::unique_ptr<CardTrace> trace;  // null: not asked for
};

// The recording's files as the options ask for them; the line that says
// which could not be made, or nothing.
std::string open_recording(const RecorderOptions& options, VirtualPc& pc, Recording& r) {
    // A module's render is its WAV file: a digest of it, a fifth of the
    // render's time, is for comparing recordings of the intro.
    r.wav = std::make_unique<WavWriter>(options.out / "audio.wav", options.module.empty()
                                                                       ? WavWriter::Digest::taken
                                                                       : WavWriter::Digest::left_out);
    r.files.wav = r.wav.get();
    if (options.frames) r.files.frames = (r.frames = std::make_unique<FrameLog>(options.out / "frames.raw")).get();
    if (options.trace)
        r.files.trace = (r.trace = std::make_unique<CardTrace>(options.out / "card_trace.bin", pc)).get();
    return r.files.error();
}

// Programs that stopped advancing virtual time, at the wall-clock limit or
// when a signal asked the run to stop: the recording ends here, from the
// limit's thread, with what reached the files up to the last frame.
[[noreturn]] void end_cut_off(RecordingFiles& files, const RecordingFace& face, const StopSignals& signals,
                              OutputFile& summary, const RecorderOptions& options) {
    files.lock.lock();  // for good: the machine writes nothing more
    RunFacts facts = face.last_frame_facts();
    int signal = signals.received();
    facts.ended = signal ? "interrupted" : "wall-clock limit";
    facts.exit_status = signal ? StopSignals::status_of(signal) : RecordingFace::time_limit_status;
    std::string error = finish(files, facts, summary, true);
    int status = facts.exit_status;
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program_name().c_str(), error.c_str());
        status = failed_status;
    } else if (!report(options, facts)) {
        status = failed_status;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    if (status != failed_status && signal) StopSignals::end_as(signal);
    _exit(status);
}

// How far a module's song plays: to its end, after the returns --loops
// asks for, or --length's seconds of it.
SongPlan song_plan(const RecorderOptions& options) {
    SongPlan plan;
    plan.loops = options.loops;
    if (options.length_seconds) plan.seconds = options.length_seconds;
    if (!plan.loops && !plan.seconds) plan.loops = 0;
    return plan;
}

// The launcher's run, its sound, frames and card accesses into the
// recording, to the last of its sound; a module's sound from its song's
// first frame to its end alone.
LauncherEnd run_launcher(LauncherSession& session, Recording& recording, RecordingFace& face, WallClockLimit& wall,
                         SongWatch* song) {
    LockedAudio audio(recording.files);
    std::optional<SongSound> song_sound;
    if (song) song_sound.emplace(*song, audio);
    AudioSink* sound = song ? static_cast<AudioSink*>(&*song_sound) : &audio;
    LauncherEnd end = session.run({&face, sound, recording.trace.get(), true, song});
    wall.stop();
    return end;
}

// A module that did not play: the loader refused it, or DOS had too little
// memory left to run the intro beside it. The line that says so, or
// nothing when it played.
std::string not_played(const RecorderOptions& options, const SongWatch& song, bool stopped) {
    std::string name = program_name() + ": " + options.module.string() + ": ";
    uint16_t error = song.load_error().value_or(player.load_error);
    if (error != load_error::loaded)
        return program_name() + ": " + load_refused(options.module.string(), error) + "\n";
    // An 8-channel module of 244 patterns or more leaves DOS too little
    // memory for the loader's buffer and for the intro: nothing played.
    if (!stopped && !idle_intro_ran()) return name + "leaves too little DOS memory to run the intro beside it\n";
    return {};
}

// Nothing of a recording that is no song's: its files closed and removed.
void remove_recording(Recording& recording, OutputFile& summary, const RecorderOptions& options) {
    recording.wav->close();
    if (recording.frames) recording.frames->close();
    if (recording.trace) recording.trace->close();
    summary.close();
    std::error_code ec;
    for (const char* name : {"audio.wav", "frames.raw", "card_trace.bin", "summary.txt"})
        std::filesystem::remove(options.out / name, ec);
}

// The line the intro's recording says on the way, at virtual time `now`.
std::string intro_progress(Nanoseconds now) {
    char line[128];
    std::snprintf(line, sizeof line, "%s: %.1f s of the run", program_name().c_str(),
                  static_cast<double>(now) / 1e9);
    return line;
}

// The line a module's render says on the way, as far as the song that
// started at `song_start` (or not yet: -1) has got.
std::string song_progress(const RecorderOptions& options, Nanoseconds now, Nanoseconds song_start) {
    double played = song_start >= 0 ? static_cast<double>(now - song_start) / 1e9 : 0.0;
    char line[96];
    if (options.length_seconds)
        std::snprintf(line, sizeof line, ": %.1f s of the song, of %.1f", played, options.length_seconds);
    else std::snprintf(line, sizeof line, ": %.1f s of the song", played);
    return program_name() + ": " + options.module.filename().string() + line;
}

// What the whole run did, for the summary.
RunFacts whole_run_facts(const LauncherEnd& end, const RecordingFace& face, const CardTrace* trace,
                         const SongWatch* song) {
    RunFacts facts = run_facts(end);
    facts.card_accesses = trace ? trace->accesses() : 0;
    facts.keys_pressed = face.keys_pressed();
    facts.ended = face.ended();
    if (song && song->length()) facts.song_seconds = static_cast<double>(*song->length()) / 1e9;
    return facts;
}

// The lines after a whole run, on standard output and standard error; the
// recorder's status.
int say_how_it_ended(const RecorderOptions& options, const RecordingFiles& files, const RunFacts& facts,
                     const SongWatch* song, int status) {
    if (!report(options, facts)) status = failed_status;
    if (song && song->read_without_signature() && !options.quiet &&
        !say(stderr, program_name() + ": " + read_as_fifteen_samples(options.module.string()) + "\n",
             program_name().c_str()))
        status = failed_status;
    if (files.full() && !say(stderr, full_line(files), program_name().c_str())) status = failed_status;
    // A song the time limit stopped before it came back.
    if (!options.module.empty() && !facts.song_seconds && !options.length_seconds &&
        !say(stderr,
             program_name() + ": " + options.module.string() +
                 ": the song did not come back to where it had been within " + seconds_text(options.max_seconds) +
                 " s (--max-seconds): it ends there\n",
             program_name().c_str()))
        status = failed_status;
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    RecorderOptions options;
    std::string message;
    if (!parse_recorder_options(argc, argv, options, message)) {
        bool text = asked_for_text(message);
        return (say(text ? stdout : stderr, message, program_name().c_str()) && text) ? 0 : failed_status;
    }
    if (options.card_base_port == 0 && !options.quiet)
        std::fprintf(stderr, "%s: %s\n", program_name().c_str(), no_card_notice);
    // Before any other thread: the signals that end a run go to this one's watcher.
    StopSignals signals;
    if (options.folder.empty()) options.folder = own_files_folder(program_folder());
    if (!make_out_folder(options.out)) return failed_status;
    // Emptied now, so that a summary of an earlier run cannot pass for this one's.
    OutputFile summary(options.out / "summary.txt");
    if (!summary.ok()) {
        std::fprintf(stderr, "%s: %s\n", program_name().c_str(), summary.error().c_str());
        return failed_status;
    }
    std::unique_ptr<NativeProgram> stand_in;
    if (!load_stand_in(options, stand_in)) return failed_status;

    // A module's song, watched; the idle intro lets it play to its end.
    std::optional<SongWatch> song;
    if (!options.module.empty()) song.emplace(song_plan(options));
    SongWatch* watched = song ? &*song : nullptr;
    LauncherSession session(launcher_setup(options, stand_in.get(), watched));
    Recording recording;
    if (std::string error = open_recording(options, session.pc, recording); !error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program_name().c_str(), error.c_str());
        return failed_status;
    }

    std::atomic<Nanoseconds> seen_now{0}, seen_song_start{-1};
    ProgressLine progress(!options.quiet, [&] {
        Nanoseconds now = seen_now.load(std::memory_order_relaxed);
        return options.module.empty()
                   ? intro_progress(now)
                   : song_progress(options, now, seen_song_start.load(std::memory_order_relaxed));
    });
    RecordingFace* face_for_cut_off = nullptr;
    WallClockLimit wall(options.max_wall_seconds, [&] {
        progress.stop();
        end_cut_off(recording.files, *face_for_cut_off, signals, summary, options);
    });
    signals.on_signal([&] { wall.end_soon(); });
    RecordingFace face(options, recording.files, wall, signals.received_signal());
    face_for_cut_off = &face;
    // What the progress line's thread reads: the machine's time and the song's start.
    face.on_pace_also([&](VirtualPc& pc) {
        seen_now.store(pc.machine.now(), std::memory_order_relaxed);
        if (watched && watched->started()) seen_song_start.store(watched->song_start(), std::memory_order_relaxed);
    });
    LauncherEnd end = run_launcher(session, recording, face, wall, watched);
    progress.stop();

    if (watched) {
        if (std::string line = not_played(options, *watched, end.stopped); !line.empty()) {
            remove_recording(recording, summary, options);
            say(stderr, line, program_name().c_str());
            return not_played_status;
        }
    }
    RunFacts facts = whole_run_facts(end, face, recording.trace.get(), watched);
    int status = end.status;
    if (std::string error = finish(recording.files, facts, summary, false); !error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program_name().c_str(), error.c_str());
        return failed_status;
    }
    status = say_how_it_ended(options, recording.files, facts, watched, status);
    // The files are whole: now the end the signal asked for.
    if (std::string(facts.ended) == "interrupted") StopSignals::end_as(signals.received());
    return status;
}
