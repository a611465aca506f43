#!/usr/bin/env bash
# launcher_window_test.sh LAUNCHER STAND_IN
# The launcher's window: without a display it says so in one line and exits
# non-zero; under Xvfb it opens, and Ctrl+C (SIGINT) ends it with status 0.
# With anything but this build's pilmo.dat beside it (cut short, garbage,
# another machine's ELF, the shared object STAND_IN, empty, a folder) it goes
# straight to the closing message, and a key ends it with status 0. The
# launcher itself imports no way to load code.
set -u
launcher=$1
stand_in=$2
folder=$(dirname "$launcher")
cd "$folder" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

if nm -D --undefined-only "$launcher" | grep -Eq ' (dlopen|dlmopen)(@|$)'; then
    fail "the launcher imports dlopen"
fi

err=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 10 "$launcher" 2>&1 >/dev/null)
status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "no display: status $status"
echo "$err" | grep -q "^launcher: no display" || fail "no display: said '$err'"

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb not installed: the window was not tried"
    exit 0
fi
work=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
# A display of our own: Xvfb picks a free number and tells it on fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display") SDL_AUDIODRIVER=dummy

# Job control on, so the launcher in the background still hears SIGINT.
timeout -s KILL 30 bash -c '
    set -m
    "$0" >/dev/null 2>&1 & pid=$!
    sleep 3
    kill -0 $pid 2>/dev/null || { echo "the launcher ended by itself"; exit 90; }
    kill -INT $pid
    wait $pid' "$launcher"
status=$?
[ "$status" -eq 0 ] || fail "Ctrl+C in the window: status $status"

if ! command -v xdotool >/dev/null; then
    echo "xdotool not installed: the runs with another pilmo.dat were not tried"
    exit 0
fi
image=$folder/pilmo.dat
size=$(stat -c %s "$image")
make_case() {  # NAME: a folder with the module and that pilmo.dat
    local dir=$work/$1
    mkdir -p "$dir"
    cp "$folder/NOT_A_.MOD" "$dir/"
    case $1 in
    cut_to_a_sixteenth) head -c $((size / 16)) "$image" >"$dir/pilmo.dat" ;;
    cut_to_half) head -c $((size / 2)) "$image" >"$dir/pilmo.dat" ;;
    cut_by_one_byte) head -c $((size - 1)) "$image" >"$dir/pilmo.dat" ;;
    garbage) head -c 65536 /dev/urandom >"$dir/pilmo.dat" ;;
    another_machines_elf)
        cp "$stand_in" "$dir/pilmo.dat"
        printf '\267\000' | dd of="$dir/pilmo.dat" bs=1 seek=18 conv=notrunc status=none ;;
    another_shared_object) cp "$stand_in" "$dir/pilmo.dat" ;;
    empty) : >"$dir/pilmo.dat" ;;
    folder) mkdir "$dir/pilmo.dat" ;;
    esac
}
cases="cut_to_a_sixteenth cut_to_half cut_by_one_byte garbage another_machines_elf
       another_shared_object empty folder"
for c in $cases; do make_case "$c"; done

# Each run: wait for the closing message on standard output, press Enter in
# the window, and expect the launcher to end by itself with status 0.
timeout -s KILL 150 bash -c '
    launcher=$0 work=$1
    shift 2
    for c in "$@"; do
        cd "$work/$c" || exit 1
        "$launcher" >out.txt 2>err.txt & pid=$!
        for i in $(seq 100); do
            grep -q "ROM BASIC NOT FOUND." out.txt && break
            kill -0 $pid 2>/dev/null || break
            sleep 0.2
        done
        grep -q "ROM BASIC NOT FOUND." out.txt || { echo "$c: no closing message: $(cat err.txt)"; kill -9 $pid; exit 91; }
        # Searched again until found: a window that goes while xdotool walks
        # the tree (the hidden probe window at start) ends one search with an error.
        window=
        for i in $(seq 100); do
            window=$(xdotool search --name "^pilmo$" 2>/dev/null | head -n 1)
            [ -n "$window" ] && break
            sleep 0.1
        done
        xdotool windowfocus --sync "$window" key Return
        for i in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
        kill -0 $pid 2>/dev/null && { echo "$c: a key did not end it"; kill -9 $pid; exit 92; }
        wait $pid
        status=$?
        [ $status -eq 0 ] || { echo "$c: status $status: $(cat err.txt)"; exit 93; }
    done' "$launcher" "$work" $cases
status=$?
[ "$status" -eq 0 ] || fail "another pilmo.dat in the window: status $status"
echo "ok"
