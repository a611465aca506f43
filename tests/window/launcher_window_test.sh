#!/usr/bin/env bash
# launcher_window_test.sh LAUNCHER STAND_IN
# The launcher's window: without a display it says so in one line and exits
# non-zero; under Xvfb it opens, and Ctrl+C (SIGINT) ends it with status 0.
# With anything but this build's pilmo.dat beside it (cut short, garbage,
# another machine's ELF, the shared object STAND_IN, empty, a folder) it goes
# straight to the closing message, and a key ends it with status 0. The
# launcher itself imports no way to load code.
set -u
set -m  # jobs of their own, so that the launcher in the background still hears SIGINT
launcher=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
stand_in=$2
folder=$(dirname "$launcher")
# shellcheck source=tests/support/shell/work_folder.sh
. "$(dirname "$0")/../support/shell/work_folder.sh"
# shellcheck source=tests/support/shell/window.sh
. "$(dirname "$0")/../support/shell/window.sh"
cd "$folder" || exit 1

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
make_work_folder launcher_window
start_xvfb 1024x768x24
export DISPLAY=$display SDL_AUDIODRIVER=dummy

"$launcher" >/dev/null 2>"$work/err.txt" &
pid=$!
end_at_exit $pid
sleep 3
kill -0 $pid 2>/dev/null || fail "Ctrl+C in the window: the launcher ended by itself"
kill -INT $pid
ends_within 27 0 || fail "Ctrl+C in the window did not end the run with status 0"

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

# Each run: wait for the closing message on standard output, press Enter in
# the window, and expect the launcher to end by itself with status 0.
for c in cut_to_a_sixteenth cut_to_half cut_by_one_byte garbage another_machines_elf \
         another_shared_object empty folder; do
    make_case "$c"
    (cd "$work/$c" && exec "$launcher") >"$work/out.txt" 2>"$work/err.txt" &
    pid=$!
    end_at_exit $pid
    for _ in $(seq 100); do
        grep -q "ROM BASIC NOT FOUND." "$work/out.txt" && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.2
    done
    grep -q "ROM BASIC NOT FOUND." "$work/out.txt" || fail "$c: no closing message: $(cat "$work/err.txt")"
    find_window || fail "$c: no window"
    key Return
    ends_within 10 0 || fail "$c: a key did not end it with status 0"
done
echo "ok"
