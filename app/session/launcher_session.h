#pragma once
// One run of the launcher on the virtual PC, put together alike for every
// face (the window, the recorder, the web page, modc's preview) and for the
// tests that run it whole: the folder, the card, what exec of pilmo.dat
// runs, a module in place of the folder's, the run, and how it ended. A
// face adds only what is its own: the display, the sound, the keys.
#include <cstdint>
#include <filesystem>
#include <string>

#include "launcher_intro.h"
#include "platform/host/virtual_pc.h"

// What a run is made of.
struct LauncherSetup {
    std::filesystem::path folder;  // where the launcher runs, as DOS's current folder
    MachineConfig machine;         // the card's base port (0: no card), how waits are made
    LauncherIntro intro;           // none: the folder's pilmo.dat, which is never run
    std::filesystem::path module;  // opened in place of the folder's NOT_A_.MOD; empty: that one
    bool console_echo = false;     // the programs' standard output on the process's as well
};

// What a face lends the run while it lasts. One not given leaves what was
// set on the PC before (a test's own port trace).
struct LauncherHooks {
    Face* face = nullptr;            // with none at all, a program that waits for a key stops the machine
    AudioSink* sound = nullptr;      // the card's output; none: rendered and dropped
    PortObserver* ports = nullptr;   // every port access
    bool whole_sound = false;        // `sound` gets the card's output up to the run's very end
    TimerObserver* timer = nullptr;  // after every timer interrupt (a SongWatch)
};

// How a run ended.
struct LauncherEnd {
    int status = 0;        // the launcher's return code, or the status it was stopped with
    bool stopped = false;  // stopped from outside (the face, a limit, a key wait with no face)
    uint64_t frames = 0;   // displayed
    uint64_t timer_interrupts = 0;
    Nanoseconds virtual_time = 0;
    std::string console_text;  // all the programs wrote to standard output
};

class LauncherSession {
public:
    // Builds the PC on this thread, whose platform calls go to it from now
    // on, with the programs added and the launcher's data as loading
    // LAUNCHER.COM gives it.
    explicit LauncherSession(const LauncherSetup& setup);
    LauncherSession(const LauncherSession&) = delete;
    LauncherSession& operator=(const LauncherSession&) = delete;

    // Runs the launcher as DOS runs LAUNCHER.COM in the folder, to its end. Once.
    LauncherEnd run(const LauncherHooks& hooks = {});

    // For what a face or a test sets up before the run (keys pressed ahead,
    // a trace) and reads after it.
    VirtualPc pc;
};
