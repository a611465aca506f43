#!/usr/bin/env bash
# window_module_test.sh LAUNCHER
# The window's --module FILE plays FILE in place of the folder's NOT_A_.MOD,
# under Xvfb with SDL's disk audio driver writing the sound to a file: a
# silent module built here plays silence where the folder's module is loud;
# an empty file and one that is no module play as the loader reads them; a
# module the loader refuses (8 channels, 244 patterns) gets one line naming
# it and the loader's error, and the launcher's own behaviour: straight to
# the closing message, which a key ends with status 0; a missing file is a
# mistake of the options, status 2.
set -u
launcher=$1
fail() { echo "FAIL: $*"; exit 1; }
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "Xvfb or xdotool not installed: the window was not tried"
    exit 0
fi
work=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display") SDL_AUDIODRIVER=disk

# The modules: one pattern of empty cells (silence), the header of an
# 8-channel one naming pattern 243 (the rest reads as empty cells), text.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
def module(signature, channels, last_pattern):
    header = bytearray(1084)
    header[950] = 1
    header[952] = last_pattern
    header[1080:1084] = signature
    return bytes(header)
open(work + "/silent.mod", "wb").write(module(b"M.K.", 4, 0) + bytes(1024))
open(work + "/large.mod", "wb").write(module(b"8CHN", 8, 243))
open(work + "/text.mod", "w").write("not a module\n" * 400)
open(work + "/empty.mod", "wb").close()
PY

# The loudest sample of the sound file.
loudest() {
    python3 -c 'import sys, array
a = array.array("h", open(sys.argv[1], "rb").read()[: 1 << 22])
print(max((abs(x) for x in a), default=0))' "$1"
}

# Three seconds of the intro with --module $1 (none: the folder's module),
# then Ctrl+C; the status, and the sound in $work/$2.raw.
three_seconds() {
    local args=() name=$2
    [ "$1" = none ] || args=(--module "$work/$1")
    SDL_DISKAUDIOFILE="$work/$name.raw" timeout -s KILL 30 bash -c '
        set -m
        "$0" "$@" >/dev/null 2>"'"$work/$name.err"'" & pid=$!
        sleep 3
        kill -0 $pid 2>/dev/null || { echo "the launcher ended by itself"; exit 90; }
        kill -INT $pid
        wait $pid' "$launcher" "${args[@]}"
}

three_seconds none folders || fail "the folder's module: status $?"
three_seconds silent.mod silent || fail "a built module: status $?"
three_seconds empty.mod empty || fail "an empty file: status $?"
three_seconds text.mod text || fail "a file that is no module: status $?"
[ -s "$work/silent.err" ] && fail "silent: said $(cat "$work/silent.err")"
# Read without a signature, as the 15-sample layout: one line says so.
for name in empty text; do
    [ "$(cat "$work/$name.err")" = "launcher: $work/$name.mod: no 31-sample module's signature at byte 1080, so the launcher's loader read it as a 15-sample module" ] ||
        fail "$name: said $(cat "$work/$name.err")"
done
[ "$(loudest "$work/folders.raw")" -gt 1000 ] || fail "the folder's module is not heard"
[ "$(loudest "$work/silent.raw")" -lt 100 ] || fail "a silent module in its place plays the folder's"
[ "$(loudest "$work/empty.raw")" -lt 100 ] || fail "an empty file in its place plays the folder's"

# Refused by the loader: one line, then the closing message at once (DOS
# has too little memory left for the intro), and a key ends it.
timeout -s KILL 60 bash -c '
    launcher=$0 work=$1
    cd "$work" || exit 1
    SDL_DISKAUDIOFILE=/dev/null "$launcher" --module "$work/large.mod" >out.txt 2>err.txt & pid=$!
    for i in $(seq 100); do
        grep -q "ROM BASIC NOT FOUND." out.txt && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.2
    done
    grep -q "ROM BASIC NOT FOUND." out.txt || { echo "no closing message: $(cat err.txt)"; kill -9 $pid; exit 91; }
    window=
    for i in $(seq 100); do
        window=$(xdotool search --name "^pilmo$" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    xdotool windowfocus --sync "$window" key Return
    for i in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
    kill -0 $pid 2>/dev/null && { echo "a key did not end it"; kill -9 $pid; exit 92; }
    wait $pid' "$launcher" "$work"
status=$?
[ "$status" -eq 0 ] || fail "a module the loader refuses: status $status"
said=$(cat "$work/err.txt")
expected="launcher: $work/large.mod: the launcher's loader refused it: load error 3, not enough DOS memory for its patterns or the loader's buffer"
[ "$said" = "$expected" ] || fail "a module the loader refuses: said '$said'"

said=$("$launcher" --module "$work/none.mod" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] || fail "a missing file: status $status"
[ "$said" = "launcher: --module: cannot read $work/none.mod: no such file" ] || fail "a missing file: said '$said'"
echo "ok"
