// A launcher run put together: the programs added to the PC, the face's
// hooks on it for the run, and the end read off it.
#include "launcher_session.h"

#include "launcher/launcher_texts.h"
#include "launcher/player/player_state.h"

LauncherSession::LauncherSession(const LauncherSetup& setup) : pc(setup.folder, setup.machine) {
    // The player's record is all the launcher's data that a run changes; a
    // second run in the process (the tests, modc's previews) starts afresh.
    player = PlayerState{};
    const LauncherIntro& intro = setup.intro;
    if (intro.main && intro.image) {
        pc.dos.add_program_image({intro_file_name, intro.main, intro.paragraphs, intro.image->bytes,
                                  intro.image->sha256});
    } else if (intro.main) {
        pc.dos.add_builtin_program(intro_file_name, intro.main, intro.paragraphs);
    }
    // The launcher opens its module by its one name; that name alone leads
    // to the file given, and no byte of it can name another.
    if (!setup.module.empty()) pc.dos.map_file(module_file_name, setup.module);
    pc.dos.set_console_echo(setup.console_echo);
}

LauncherEnd LauncherSession::run(const LauncherHooks& hooks) {
    // Each hook given is lent for the run alone; one not given leaves what
    // was set on the PC before.
    if (hooks.face) pc.set_face(hooks.face);
    if (hooks.sound) pc.machine.card.set_sink(hooks.sound);
    if (hooks.ports) pc.machine.ports.set_observer(hooks.ports);
    if (hooks.timer) pc.machine.set_timer_observer(hooks.timer);
    LauncherEnd end;
    end.status = pc.dos.run(program_main, launcher_file_name);
    end.stopped = pc.machine.halted();
    if (hooks.whole_sound) pc.machine.card.flush();
    if (hooks.ports) pc.machine.ports.set_observer(nullptr);
    if (hooks.timer) pc.machine.set_timer_observer(nullptr);
    if (hooks.sound) pc.machine.card.set_sink(nullptr);
    if (hooks.face) pc.set_face(nullptr);
    end.frames = pc.machine.vga.frames_shown();
    end.timer_interrupts = pc.machine.timer_interrupts();
    end.virtual_time = pc.machine.now();
    end.console_text = pc.dos.console_text();
    return end;
}
