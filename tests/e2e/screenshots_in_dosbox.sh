#!/bin/sh
# The whole run in a DOSBox window on a virtual X display: screenshots at
# fixed moments after the intro's first picture, one in each of five
# scenes, each held against the host recorder's frames of about the same
# moment (screenshot_match). Then the closing message, byte for byte.
#
#   screenshots_in_dosbox.sh RUN_SH IMAGE_DIR RECORDER SCREENSHOT_MATCH
#
# DOSBox takes a second or two to start, so the clock starts when the
# intro's first picture shows: the screen goes black after the DOS prompt
# and the title fades in.
set -eu
[ $# -eq 4 ] || { echo "usage: $0 RUN_SH IMAGE_DIR RECORDER SCREENSHOT_MATCH" >&2; exit 2; }
run_sh=$1
images=$2
recorder=$3
match=$4

# Name, seconds after the first picture, how far DOSBox's picture is
# expected to trail the host's (measured 0.05 to 0.2 s), and half the
# window of host frames searched. The plasma comes after the interference
# scene, which is not paced and may run longer or shorter, so its window
# is wider.
plan='title 4.0 0.3 1.5
wireframe 16.0 0.3 1.5
shapes 29.0 0.3 1.0
interference 33.0 0.3 1.5
plasma 40.0 0.3 2.5'

# shellcheck source=tests/support/shell/work_folder.sh
. "$(dirname "$0")/../support/shell/work_folder.sh"
make_work_folder screenshots
trap 'exit 1' INT TERM
now() { date +%s.%N; }
seconds_since() { awk -v a="$(now)" -v b="$1" 'BEGIN { printf "%.3f", a - b }'; }

mkdir "$work/c"
for file in LAUNCHER.COM PILMO.DAT NOT_A_.MOD; do
    [ -f "$images/$file" ] || fail "$images/$file has not been built"
    cp "$images/$file" "$work/c/"
done
printf x >"$work/c/KEY.TXT"

start_xvfb 800x600x24
DISPLAY=$display
# No window manager: the window sits at the top left corner.
SDL_VIDEO_WINDOW_POS=0,0
SDL_AUDIODRIVER=dummy
export DISPLAY SDL_VIDEO_WINDOW_POS SDL_AUDIODRIVER

start=$(now)
setsid sh "$run_sh" -w -p -t 150 -l "$work/dosbox.log" "$work/c" "LAUNCHER.COM < KEY.TXT > OUT.TXT" &
dosbox=$!
end_at_exit "-$dosbox"

# The mean brightness of eight columns of the picture, then their least and largest.
columns() {
    import -window root -crop 640x400+0+0 +repage ppm:- 2>/dev/null |
        convert - -scale '8x1!' -depth 8 -compress none pgm:- 2>/dev/null |
        tail -n +4 | awk '{ for (i = 1; i <= NF; i++) { n++; if (n == 1 || $i < lo) lo = $i; if (n == 1 || $i > hi) hi = $i } }
                          END { print n + 0, lo + 0, hi + 0 }'
}

# The prompt leaves the right of the screen black; the title's fade lights
# every column at once and gets brighter. The clock starts at the first
# black or faded screenshot after the prompt, once the fade is seen rising.
after_prompt=no
candidate=
last_fade=
anchor=
while [ -z "$anchor" ]; do
    kill -0 "$dosbox" 2>/dev/null || fail "DOSBox ended before the intro showed: $(cat "$work/dosbox.log")"
    [ "$(seconds_since "$start" | cut -d. -f1)" -lt 40 ] ||
        fail "the intro's first picture did not show within 40 s"
    t=$(now)
    # shellcheck disable=SC2046 # three numbers
    set -- $(columns)
    [ "${1:-0}" -eq 8 ] || { sleep 0.05; continue; }
    if [ "$3" -eq 0 ] || [ "$2" -gt 0 ]; then
        # Black, or lit everywhere.
        if [ "$after_prompt" = yes ] && [ -z "$candidate" ]; then candidate=$t; fi
        if [ -n "$candidate" ] && [ "$2" -gt 0 ]; then
            if [ -n "$last_fade" ] && [ "$3" -gt "$last_fade" ]; then anchor=$candidate; fi
            last_fade=$3
        fi
    else
        after_prompt=yes
        candidate=
        last_fade=
    fi
done
echo "the intro's first picture showed $(awk -v a="$anchor" -v b="$start" 'BEGIN { printf "%.2f", a - b }') s after DOSBox started"

shots=
echo "$plan" >"$work/plan"
while read -r name at lag half; do
    wait_for=$(awk -v t="$at" -v a="$anchor" -v n="$(now)" 'BEGIN { w = a + t - n; printf "%.3f", (w > 0 ? w : 0) }')
    sleep "$wait_for"
    kill -0 "$dosbox" 2>/dev/null || fail "DOSBox ended before the $name screenshot: $(cat "$work/dosbox.log")"
    before=$(now)
    import -window root "$work/$name.png" </dev/null
    taken=$(awk -v b="$before" -v a="$(now)" -v s="$anchor" 'BEGIN { printf "%.3f", (a + b) / 2 - s }')
    centre=$(awk -v t="$taken" -v l="$lag" 'BEGIN { printf "%.3f", t - l }')
    echo "$name: taken at $taken s"
    shots="$shots $name:$centre:$half:$name.ppm"
done <"$work/plan"

status=0
wait "$dosbox" || status=$?
has_ended "-$dosbox"
echo "DOSBox ran for $(seconds_since "$start") s"
[ "$status" -eq 0 ] || fail "run.sh ended with status $status: $(cat "$work/dosbox.log")"

printf 'ROM BASIC NOT FOUND.\n\rSYSTEM HALTED.\n\rDESTROY RESET TO CONTINUE\n\r\n\r:)))))\n\r' >"$work/expected.txt"
[ -f "$work/c/OUT.TXT" ] || fail "the launcher left no OUT.TXT"
cmp "$work/expected.txt" "$work/c/OUT.TXT" >/dev/null ||
    fail "the closing message differs: $(od -c "$work/c/OUT.TXT" | head -20)"

# Each screenshot: the DOSBox window and nothing else, 640x400 at 0,0.
while read -r name _; do
    outside=$(convert "$work/$name.png" -fill black -draw 'rectangle 0,0 639,399' -format '%[fx:maxima]' info:)
    [ "$outside" = 0 ] || fail "$name.png shows something outside the 640x400 window at the top left corner"
    convert "$work/$name.png" -crop 640x400+0+0 +repage "$work/$name.ppm"
done <"$work/plan"

"$recorder" --out "$work/host" --no-trace --quiet || fail "the host recorder failed"
# shellcheck disable=SC2086 # one word a shot
(cd "$work" && "$match" host/frames.raw $shots) || fail "the screenshots do not match the host run"
