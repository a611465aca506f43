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
set -m  # jobs of their own, so that the launcher in the background still hears SIGINT
launcher=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# shellcheck source=tests/support/shell/work_folder.sh
. "$(dirname "$0")/../support/shell/work_folder.sh"
# shellcheck source=tests/support/shell/window.sh
. "$(dirname "$0")/../support/shell/window.sh"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "Xvfb or xdotool not installed: the window was not tried"
    exit 0
fi
make_work_folder window_module
mkdir "$work/empty"
start_xvfb 1024x768x24
export DISPLAY=$display SDL_AUDIODRIVER=disk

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
# then Ctrl+C, which ends it with status 0; the sound in $work/$2.raw and
# what it said in $work/$2.err.
three_seconds() {
    local args=() name=$2
    [ "$1" = none ] || args=(--module "$work/$1")
    SDL_DISKAUDIOFILE="$work/$name.raw" start "$launcher" "${args[@]}"
    sleep 3
    kill -0 "$pid" 2>/dev/null || fail "$name: the launcher ended by itself"
    kill -INT "$pid"
    ends_within 27 0 || fail "$name: Ctrl+C did not end the run with status 0"
    cp "$work/err.txt" "$work/$name.err"
}

three_seconds none folders
three_seconds silent.mod silent
three_seconds empty.mod empty
three_seconds text.mod text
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
SDL_DISKAUDIOFILE=/dev/null start "$launcher" --module "$work/large.mod"
closing_message
key Return
ends_within 10 0 || fail "a module the loader refuses: a key did not end it with status 0"
said=$(cat "$work/err.txt")
expected="launcher: $work/large.mod: the launcher's loader refused it: load error 3, not enough DOS memory for its patterns or the loader's buffer"
[ "$said" = "$expected" ] || fail "a module the loader refuses: said '$said'"

said=$("$launcher" --module "$work/none.mod" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] || fail "a missing file: status $status"
[ "$said" = "launcher: --module: cannot read $work/none.mod: no such file" ] || fail "a missing file: said '$said'"
echo "ok"
