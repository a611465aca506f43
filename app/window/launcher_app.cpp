// The launcher as a Linux program: the virtual PC runs the launcher in a
// folder, as DOS would run LAUNCHER.COM there, shown in a window with its
// sound on the sound device. The intro is linked in; the folder's pilmo.dat
// only decides whether it runs.
#include <cstdio>
#include <string>

#include "app/options/card_port_option.h"
#include "app/options/program_name.h"
#include "app/recorder/standard_output.h"
#include "app/session/built_in_intro.h"
#include "app/session/launcher_folder.h"
#include "app/session/launcher_session.h"
#include "app/session/song_watch.h"
#include "sdl_face.h"
#include "window_options.h"

namespace {
constexpr int failed_status = 2;
}  // namespace

int main(int argc, char** argv) {
    WindowOptions options;
    OptionsOutcome outcome = parse_window_options(argc, argv, options);
    if (!outcome.run) {
        bool said = say(outcome.status == 0 ? stdout : stderr, outcome.text, program_name().c_str());
        return said ? outcome.status : failed_status;
    }
    if (options.folder.empty())
        options.folder = launcher_folder(std::filesystem::current_path(), own_files_folder(program_folder()));
    std::string missing = missing_files_line(options.folder, !options.module.empty());
    if (!missing.empty()) std::fprintf(stderr, "%s: %s\n", program_name().c_str(), missing.c_str());

    SdlFace face;
    std::string error;
    if (!face.open(options, error)) {
        std::fprintf(stderr, "%s: %s\n", program_name().c_str(), error.c_str());
        return 1;
    }
    if (options.card_base_port == 0) std::fprintf(stderr, "%s: %s\n", program_name().c_str(), no_card_notice);
    if (!options.mute && !face.has_sound()) {
        std::string why = face.sound_error();
        std::fprintf(stderr, "%s: no sound device%s, so the run is silent\n", program_name().c_str(),
                     why.empty() ? "" : (" (" + why + ")").c_str());
    }
    int status = face.run([&] {
        LauncherSetup setup;
        setup.folder = options.folder;
        setup.machine.card_base_port = options.card_base_port;
        setup.intro = built_in_intro();
        setup.module = options.module;
        setup.console_echo = true;
        // A module the loader refuses plays as on DOS (the intro, silent, or
        // straight the closing message), and one line says why.
        SongWatch song({});
        song.on_load([&](uint16_t error) {
            if (error != 0)
                std::fprintf(stderr, "%s: %s\n", program_name().c_str(),
                             load_refused(options.module.string(), error).c_str());
            else if (song.read_without_signature())
                std::fprintf(stderr, "%s: %s\n", program_name().c_str(),
                             read_as_fifteen_samples(options.module.string()).c_str());
        });
        LauncherSession session(setup);  // on the machine's own thread, whose platform calls go to it
        return session
            .run({&face, face.has_sound() ? face.sound() : nullptr, nullptr, false,
                  options.module.empty() ? nullptr : &song})
            .status;
    });
    face.close();  // the music stops with the sound device
    // The closing message and the screenshots' names went to standard output.
    if (!standard_output_ok(program_name().c_str())) return failed_status;
    return status;
}
