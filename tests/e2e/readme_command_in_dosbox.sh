#!/bin/sh
# The README's DOSBox command as a newcomer types it on a machine without a
# display, on a terminal: it must end by itself with status 0 (run.sh
# presses the closing message's key), leave nothing in the folder it was
# started in, run the whole intro, and meanwhile show one line that counts
# its seconds of about 47. Then -a on a short run: a WAV file whose header agrees
# with its samples.
#
#   readme_command_in_dosbox.sh RUN_SH FOLDER
set -eu
[ $# -eq 2 ] || { echo "usage: $0 RUN_SH FOLDER" >&2; exit 2; }
run_sh=$1
folder=$2

# shellcheck source=tests/support/shell/work_folder.sh
. "$(dirname "$0")/../support/shell/work_folder.sh"
make_work_folder readme-command

mkdir "$work/here"
cd "$work/here"
start=$(date +%s)
status=0
# script gives it a terminal of its own and passes its status on.
env -u DISPLAY -u WAYLAND_DISPLAY timeout 200 script -qec "sh '$run_sh' '$folder' LAUNCHER.COM" /dev/null \
    >"$work/said.txt" 2>&1 || status=$?
seconds=$(($(date +%s) - start))
echo "the README's command ended after $seconds s with status $status"
[ "$status" -eq 0 ] || fail "status $status: $(cat "$work/said.txt")"
[ "$seconds" -ge 40 ] || fail "it ended after $seconds s: the intro, about 47 s, did not run"
# One line, rewritten in place (the terminal makes its end \r\n), which ends at the seconds it took.
[ "$(tr -cd '\n' <"$work/said.txt" | wc -c)" -eq 1 ] || fail "not one line on the terminal: $(cat -A "$work/said.txt")"
counted=$(tr -d '\n' <"$work/said.txt" | tr '\r' '\n' | sed '/^$/d' | tail -n 1)
echo "its line at the end: $counted"
case $counted in
"run.sh: DOSBox runs headless: "*" s of about 47 s") ;;
*) fail "no count of the seconds: $(cat -A "$work/said.txt")" ;;
esac
counted_seconds=${counted#run.sh: DOSBox runs headless: }
counted_seconds=${counted_seconds%% *}
[ $((counted_seconds - seconds)) -le 1 ] && [ $((seconds - counted_seconds)) -le 2 ] ||
    fail "it counted $counted_seconds s of the $seconds s it took"
[ -z "$(ls -A)" ] || fail "it left files in the folder it was started in: $(ls -A)"

# -a: the launcher alone (no intro), so the run is short.
mkdir "$work/c"
cp "$folder/LAUNCHER.COM" "$folder/NOT_A_.MOD" "$work/c/"
sh "$run_sh" -H -t 60 -a "$work/sound.wav" "$work/c" LAUNCHER.COM || fail "the run with -a ended with status $?"
[ -f "$work/sound.wav" ] || fail "-a wrote no file"
size=$(wc -c <"$work/sound.wav")
field() { od -An -t u"$2" -j "$1" -N "$2" "$work/sound.wav" | tr -d ' '; }
text() { dd if="$work/sound.wav" bs=1 skip="$1" count="$2" status=none; }
[ "$(text 0 4)$(text 8 8)$(text 36 4)" = "RIFFWAVEfmt data" ] || fail "sound.wav has no WAV header: $(od -c -N 44 "$work/sound.wav")"
[ "$(field 4 4)" -eq $((size - 8)) ] || fail "the RIFF size is $(field 4 4), the file $size bytes"
[ "$(field 40 4)" -eq $((size - 44)) ] || fail "the data size is $(field 40 4), the file $size bytes"
[ "$(field 20 2):$(field 22 2):$(field 24 4):$(field 34 2)" = "1:2:32000:16" ] ||
    fail "not 16-bit stereo PCM at 32000 Hz: $(od -An -t u2 -N 44 "$work/sound.wav")"
[ "$size" -gt $((44 + 32000 * 4 / 2)) ] || fail "only $size bytes of sound"
echo "ok: -a wrote a WAV file of $size bytes"
