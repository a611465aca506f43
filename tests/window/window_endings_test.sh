#!/usr/bin/env bash
# window_endings_test.sh LAUNCHER STUCK_WINDOW
# How a run in the window ends whatever befalls it, on an Xvfb display of its
# own with a window manager. A machine stuck in a host call that never
# returns (STUCK_WINDOW) still ends within a second, status 0, on Escape, on
# the window manager's close, on Ctrl+C, and paused. The launcher's window
# destroyed from outside (xdotool's windowclose), fullscreen too, ends the
# run as closing it does: status 0, nothing said; a window manager that
# crashes and gives the window back leaves the run going. Its X
# connection killed, or the X server gone: one line of ours, status 1. Pause
# at the closing message ends it, as every other key does. A standard output
# that cannot be written: one line, status 2.
set -u
set -m  # jobs of their own, which hear Ctrl+C (SIGINT) as a terminal sends it
launcher=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
stuck=$2
# shellcheck source=tests/support/shell/work_folder.sh
. "$(dirname "$0")/../support/shell/work_folder.sh"
# shellcheck source=tests/support/shell/window.sh
. "$(dirname "$0")/../support/shell/window.sh"
needs Xvfb openbox xdotool
make_work_folder window_endings
mkdir "$work/empty"
export SDL_AUDIODRIVER=dummy

# --help to a full standard output: one line, status 2 (no display needed).
"$launcher" --help >/dev/full 2>"$work/err.txt"
status=$?
[ "$status" -eq 2 ] || fail "--help into /dev/full: status $status"
[ "$(cat "$work/err.txt")" = "launcher: cannot write to standard output: No space left on device" ] ||
    fail "--help into /dev/full: said '$(cat "$work/err.txt")'"

start_xvfb 1024x768x24
export DISPLAY=$display
start_window_manager

# A machine that never comes back: the window's keys, its close and Ctrl+C.
for ending in Escape alt+F4 ctrl_c "Pause Escape"; do
    start "$stuck"
    sleep 0.5
    if [ "$ending" = ctrl_c ]; then kill -INT "$pid"; else key $ending; fi
    ends_within 1 0 || fail "stuck machine: $ending did not end the run within a second"
done

# The window destroyed from outside, in the intro and at the closing message.
start "$launcher"
sleep 2
xdotool windowclose "$window"
ends_within 1 0 || fail "window destroyed in the intro: the run did not end as closed"
[ -s "$work/err.txt" ] && fail "window destroyed in the intro: said '$(cat "$work/err.txt")'"
start "$launcher" --folder "$work/empty"
closing_message
xdotool windowclose "$window"
ends_within 1 0 || fail "window destroyed at the closing message: the run did not end as closed"
# Fullscreen, where the window manager's frame goes with it.
start "$launcher" --fullscreen
sleep 1
xdotool windowclose "$window"
ends_within 1 0 || fail "window destroyed fullscreen: the run did not end as closed"

# Pause at the closing message ends it, as any key does.
start "$launcher" --folder "$work/empty"
closing_message
key Pause
ends_within 1 0 || fail "Pause at the closing message did not end it within a second"

# The X connection killed (xdotool's windowkill), then the X server gone.
start "$launcher"
sleep 1
xdotool windowkill "$window"
ends_within 2 1 || fail "X connection killed: not status 1"
[ "$(cat "$work/err.txt")" = "launcher: lost the connection to the display $display" ] ||
    fail "X connection killed: said '$(cat "$work/err.txt")'"
first_display=$display
start_xvfb 800x600x24
second_xvfb=${ended_at_exit%% *}  # the latest the script started
DISPLAY=$display start "$launcher" --mute
sleep 1
kill "$second_xvfb"
has_ended "$second_xvfb"
ends_within 2 1 || fail "X server gone: not status 1"
[ "$(cat "$work/err.txt")" = "launcher: lost the connection to the display $display" ] ||
    fail "X server gone: said '$(cat "$work/err.txt")'"
export DISPLAY=$first_display

# A full standard output: the closing message cannot be written.
out=/dev/full start "$launcher" --folder "$work/empty"
sleep 1
key Return
ends_within 2 2 || fail "standard output full: not status 2"
grep -q "^launcher: cannot write to standard output" "$work/err.txt" ||
    fail "standard output full: said '$(cat "$work/err.txt")'"

# The window manager crashes: the window goes back to the screen and the run
# goes on, Escape still ends it (last: no window manager after it).
start "$launcher" --fullscreen
sleep 1
kill -KILL "$wm"
has_ended "$wm"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the window manager's crash ended the run: $(cat "$work/err.txt")"
xdotool key --window "$window" Escape
ends_within 1 0 || fail "Escape after the window manager's crash did not end the run"
[ -s "$work/err.txt" ] && fail "the window manager's crash: said '$(cat "$work/err.txt")'"
echo ok
