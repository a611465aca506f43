#!/bin/sh
# run.sh in a window on Xvfb: the window is 4:3; a screenshot taken with
# Ctrl+F5 is kept in the -o folder and named when DOSBox ends; DOSBox's
# notice that it has no sound reaches standard error; and a key at the
# closing message ends the run with status 0.
#
#   dosbox_window_captures.sh RUN_SH IMAGE_DIR
set -eu
[ $# -eq 2 ] || { echo "usage: $0 RUN_SH IMAGE_DIR" >&2; exit 2; }
run_sh=$1
images=$2
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || { echo "$tool is not installed: the window was not tried"; exit 0; }
done

# shellcheck source=tests/support/shell/work_folder.sh
. "$(dirname "$0")/../support/shell/work_folder.sh"
make_work_folder window-captures

# The launcher alone: no intro, so it goes straight to its closing message
# and waits there for a key.
mkdir "$work/c" "$work/shots"
cp "$images/LAUNCHER.COM" "$images/NOT_A_.MOD" "$work/c/"
cat >"$work/session.sh" <<'SESSION'
    cd "$1"
    SDL_AUDIODRIVER=none-at-all sh "$2" -w -t 60 -o shots -l dosbox.log c LAUNCHER.COM >said.out 2>said.err & run=$!
    window=
    for i in $(seq 300); do  # DOSBox may take long to start on a busy machine
        window=$(xdotool search --name DOSBox 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        kill -0 $run 2>/dev/null || break
        sleep 0.2
    done
    [ -n "$window" ] || { echo "no DOSBox window; DOSBox said: $(tail -n 5 dosbox.log)"; exit 91; }
    sleep 4  # the closing message is on the screen
    xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p' >geometry
    xdotool windowfocus --sync "$window" key ctrl+F5
    for i in $(seq 150); do [ -n "$(ls shots)" ] && break; sleep 0.2; done
    xdotool key Return
    wait $run
SESSION
start_xvfb 1024x768x24
status=0
DISPLAY=$display timeout -s KILL 150 sh "$work/session.sh" "$work" "$run_sh" || status=$?
[ "$status" -eq 0 ] || fail "the session ended with status $status: $(cat "$work/said.err" 2>/dev/null)$(tail -n 5 "$work/dosbox.log" 2>/dev/null)"

geometry=$(cat "$work/geometry")
width=${geometry%x*}
height=${geometry#*x}
[ $((width * 3)) -eq $((height * 4)) ] || fail "the window is $geometry, not 4:3"
shot=$(ls "$work/shots" | head -n 1)
[ -n "$shot" ] || fail "no screenshot in the -o folder: $(cat "$work/said.err")"
grep -qF "$work/shots/$shot" "$work/said.err" || fail "the screenshot was not named: $(cat "$work/said.err")"
grep -q "nosound" "$work/said.err" || fail "DOSBox's notice of no sound did not reach standard error: $(cat "$work/said.err")"
echo "ok: a $geometry window, $shot kept, the notice of no sound shown"
