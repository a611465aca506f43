// The launcher on a web page. The virtual PC runs the launcher as the
// window does, on the page's canvas with its sound through Web Audio; or, in
// the page's record mode, in virtual time as fast as the browser goes,
// summed up as the recorder sums up a run. The page starts a fresh instance
// of this module for every run, so both programs begin from their load-time
// data, as DOS loading them would give them. The intro is linked in and is
// what exec of pilmo.dat runs, since a browser loads no code from a folder;
// NOT_A_.MOD lies in the machine's folder, built into the module.
#include <emscripten.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/recorder/card_access_count.h"
#include "app/recorder/run_summary.h"
#include "app/session/built_in_intro.h"
#include "app/session/launcher_session.h"
#include "app/session/song_watch.h"
#include "app/viewer/overlay_picture.h"
#include "app/viewer/viewer_hold.h"
#include "page_calls.h"
#include "page_face.h"
#include "page_recording_face.h"
#include "page_sound.h"
#include "start_picture.h"

namespace {
constexpr const char* machine_folder = "/pc";

// A recorded run, kept until the page has taken the digests of its sound and frames.
struct Recording {
    PageRecordingFace face;
    PageRecordedSound sound;
    RunFacts facts;
};
std::unique_ptr<Recording> recording;
uint8_t digests[64];  // the page's, of the sound and of the frames
std::string summary;
ViewerHold viewer;  // the run's pause and table of keys, as the window keeps them

int run_in_real_time(LauncherSession& session, TimerObserver* song) {
    PageFace face;
    PageSound sound(static_cast<uint32_t>(page_sound_rate_hz()));
    return session.run({&face, page_sound_rate_hz() > 0 ? &sound : nullptr, nullptr, false, song}).status;
}

int run_recording(LauncherSession& session, TimerObserver* song) {
    recording = std::make_unique<Recording>();
    PageRecordingFace& face = recording->face;
    PageRecordedSound& sound = recording->sound;
    CardAccessCount accesses(session.pc.machine.card.base_port());
    LauncherEnd end = session.run({&face, &sound, &accesses, true, song});

    RunFacts& facts = recording->facts;
    facts = run_facts(end);
    facts.audio_frames = sound.frames();
    facts.audio_rate_hz = sound.rate_hz();
    facts.card_accesses = accesses.accesses();
    facts.keys_pressed = face.keys_pressed();
    facts.ended = face.ended();
    return end.status;
}

// A key of the page as a PC key press: its make code and, in `flags`,
// 1 grey, 2 Shift, 4 Ctrl, 8 Alt, 16 Caps Lock, 32 Num Lock.
KeyPress key_press(int make, int flags) {
    KeyPress p;
    p.make = static_cast<uint8_t>(make);
    p.grey = flags & 1;
    p.shift = flags & 2;
    p.ctrl = flags & 4;
    p.alt = flags & 8;
    p.caps_lock = flags & 16;
    p.num_lock = flags & 32;
    return p;
}
}  // namespace

extern "C" {
// One run of the launcher; its exit status. Once per instance. A module
// given (`module_path` in the module's file system, the page's file
// `module_name`) plays in place of the folder's NOT_A_.MOD, through the
// launcher's own loader; a refusal is told to the page in one line.
EMSCRIPTEN_KEEPALIVE int web_run(int record, const char* module_path, const char* module_name) {
    LauncherSetup setup;
    setup.folder = machine_folder;
    setup.intro = built_in_intro_unchecked();
    setup.module = module_path;
    SongWatch song({});
    const std::string name = module_name;
    song.on_load([&](uint16_t error) {
        if (error != 0) page_module_line(load_refused(name, error).c_str());
        else if (song.read_without_signature()) page_module_line(read_as_fifteen_samples(name).c_str());
    });
    TimerObserver* watch = setup.module.empty() ? nullptr : &song;
    LauncherSession session(setup);
    return record ? run_recording(session, watch) : run_in_real_time(session, watch);
}

// Where the page puts the SHA-256 of the recorded run's sound and of its
// frames (page_record's streams 0 and 1), one after the other.
EMSCRIPTEN_KEEPALIVE uint8_t* web_digests() { return digests; }

// The lines the recorder's summary.txt would hold for the recorded run.
EMSCRIPTEN_KEEPALIVE const char* web_summary() {
    RunFacts& facts = recording->facts;
    std::memcpy(facts.audio_sha256.emplace().data(), digests, 32);
    std::memcpy(facts.frames_sha256.emplace().data(), digests + 32, 32);
    summary = summary_text(facts);
    recording.reset();
    return summary.c_str();
}

EMSCRIPTEN_KEEPALIVE void web_show_start_picture(int for_touch) {
    PagePicture().show(start_picture(for_touch != 0));
}

// Draws OverlayPicture's `parts` over the picture.
EMSCRIPTEN_KEEPALIVE void web_show_overlay(int parts) {
    static OverlayPicture overlay;
    const std::vector<uint32_t>& rgba = overlay.draw(parts);
    page_overlay(reinterpret_cast<const uint8_t*>(rgba.data()), OverlayPicture::width, OverlayPicture::height);
}

// What the page is to do with a key, as the window does (ViewerHold::Step's
// order); the pause and the table of keys change here.
EMSCRIPTEN_KEEPALIVE int web_viewer_key(int make, int flags, int programs_wait_for_key, int repeated) {
    return static_cast<int>(viewer.on_key(key_press(make, flags), programs_wait_for_key != 0, repeated != 0));
}

// OverlayPicture's parts the pause and the table show: none while the run is not held.
EMSCRIPTEN_KEEPALIVE int web_viewer_hold() { return viewer.overlay_parts(); }

// A click on the picture hides the table, as any key does.
EMSCRIPTEN_KEEPALIVE void web_viewer_hide_keys() { viewer.hide_keys(); }

// What the BIOS buffer holds for a key, scan code << 8 | ASCII; -1 for nothing.
EMSCRIPTEN_KEEPALIVE int web_bios_key(int make, int flags) {
    BiosKey key = bios_key(key_press(make, flags));
    return key.none() ? -1 : key.scan << 8 | key.ascii;
}
}
