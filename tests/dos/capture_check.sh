#!/bin/sh
# capture_check.sh BUILD-FOLDER [CYCLES]
# Holds the frame probe to DOSBox's own video capture. Runs the timed intro
# (TIMEDINT.DAT) under LAUNCHER.COM and the intro's song in a DOSBox window
# on a virtual X display at CYCLES (default 3000), DOSBox capturing every
# refresh it shows, and the host's recorder on the intro itself. Each
# stretch that the retrace paces (capture_segments.py) is counted in
# refreshes in both, and what DOSBox showed longer, the pictures it held,
# stands above the probe's own count of held pictures in that run:
#   STRETCH DOSBOX HOST LONGER
# The stretches leave out what no tick paces (the title's pauses, the
# scenes' set-ups but the interference's blackout, the mode changes).
# Needs dosbox, Xvfb, xdotool, ffmpeg and python3; takes the intro's length
# at that speed.
set -eu
[ $# -ge 1 ] || { sed -n '2,14s/^# \{0,1\}//p' "$0" >&2; exit 2; }
build=$(cd "$1" && pwd)
cycles=${2:-3000}
here=$(cd "$(dirname "$0")" && pwd)
for tool in dosbox Xvfb xdotool ffmpeg ffprobe python3; do
    command -v $tool >/dev/null || { echo "capture_check.sh: $tool is not installed" >&2; exit 2; }
done

# shellcheck source=tests/support/shell/work_folder.sh
. "$here/../support/shell/work_folder.sh"
make_work_folder capture-check

mkdir "$work/c" "$work/shots"
cp "$build/dos/LAUNCHER.COM" "$build/dos/NOT_A_.MOD" "$work/c/"
cp "$build/tests/dos/programs/images/TIMEDINT.DAT" "$work/c/PILMO.DAT"
printf x >"$work/c/KEY.TXT"

# DOSBox's video capture on F10 (291 in SDL 1.2), not its Ctrl+Alt+F5,
# which the X server keeps for itself. A mapper file replaces every binding,
# so DOSBox's keyboard has no keys: the launcher reads its key from a file.
printf 'hand_video "key 291"\n' >"$work/mapper.txt"
printf '[sdl]\nmapperfile=%s\n' "$work/mapper.txt" >"$work/capture.conf"
cat >"$work/dosbox.sh" <<EOF
#!/bin/sh
exec dosbox "\$@" -conf "$work/capture.conf"
EOF
chmod +x "$work/dosbox.sh"

start_xvfb 1024x768x24
DISPLAY=$display SDL_AUDIODRIVER=dummy DOSBOX=$work/dosbox.sh setsid sh "$here/../../tools/dosbox/run.sh" \
    -w -p -c "$cycles" -t 600 -o "$work/shots" -l "$work/dosbox.log" "$work/c" "LAUNCHER.COM < KEY.TXT > OUT.TXT" \
    >"$work/run.out" 2>&1 &
dosbox=$!
end_at_exit "-$dosbox"
window=
for _ in $(seq 300); do
    window=$(DISPLAY=$display xdotool search --name DOSBox 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no DOSBox window: $(cat "$work/run.out")"
# Until the capture's file is there: a key that comes before the window
# takes keys is lost, and a second one would end the capture.
for _ in $(seq 20); do
    DISPLAY=$display xdotool windowfocus --sync "$window" key F10 2>/dev/null || true
    sleep 0.5
    [ -n "$(ls "$work/shots")" ] && break
done
[ -n "$(ls "$work/shots")" ] || fail "DOSBox did not start its capture: $(cat "$work/run.out")"
wait "$dosbox" || fail "DOSBox: $(cat "$work/run.out")"
has_ended "-$dosbox"

# The intro's pictures: the first 320x200 file after the DOS prompt's; the
# plasma's: the next file.
intro=
plasma=
for avi in $(ls "$work/shots"/*.avi 2>/dev/null); do
    size=$(ffprobe -v error -select_streams v -show_entries stream=width,height -of csv=p=0 "$avi")
    if [ -n "$intro" ]; then plasma=$avi plasma_size=$size; break; fi
    [ "$size" = "320,200" ] && intro=$avi
done
[ -n "$plasma" ] || fail "no intro and plasma among DOSBox's captures: $(ls "$work/shots")"
ffmpeg -v error -i "$intro" -f rawvideo -pix_fmt rgb24 - |
    python3 "$here/capture_segments.py" 320 200 intro >"$work/dosbox.txt" || fail "DOSBox's capture of the intro"
ffmpeg -v error -i "$plasma" -f rawvideo -pix_fmt rgb24 - |
    python3 "$here/capture_segments.py" "${plasma_size%,*}" "${plasma_size#*,}" plasma >>"$work/dosbox.txt" ||
    fail "DOSBox's capture of the plasma"

"$build/out/recorder" --out "$work/host" --no-trace --quiet || fail "the recorder failed"
"$build/tools/video/frames_to_rgb" "$work/host/frames.raw" |
    python3 "$here/capture_segments.py" 640 400 run >"$work/host.txt" || fail "the host's frames"

# SCENE n WAITS w PAUSES q STARTS s MISSED m HELD h ...: held per scene.
tr -d '\r' <"$work/c/OUT.TXT" | awk '$1 == "SCENE" && $3 == "WAITS" { print $2, $12 }' >"$work/held.txt"
[ "$(wc -l <"$work/held.txt")" -eq 6 ] || fail "no figures from the timed intro: $(cat "$work/c/OUT.TXT")"

awk -v cycles="$cycles" '
    function hex(s,   v, i) {
        v = 0
        for (i = 1; i <= length(s); ++i) v = v * 16 + index("0123456789ABCDEF", substr(s, i, 1)) - 1
        return v
    }
    FILENAME ~ /dosbox.txt$/ { d[$1] = $2; order[++stretches] = $1 }
    FILENAME ~ /host.txt$/ { h[$1] = $2 }
    FILENAME ~ /held.txt$/ { p[$1] = hex($2) }
    END {
        printf "%-14s %7s %7s %7s   (%s cycles)\n", "stretch", "dosbox", "host", "longer", cycles
        for (i = 1; i <= stretches; ++i) {
            s = order[i]
            printf "%-14s %7d %7d %7d\n", s, d[s], h[s], d[s] - h[s]
            longer += d[s] - h[s]
        }
        printf "%-14s %7s %7s %7d\n", "all", "", "", longer
        printf "probe held: title %d, wireframe %d, shapes %d, interference %d, plasma %d; all %d\n",
            p[0], p[1], p[2], p[3], p[4], p[0] + p[1] + p[2] + p[3] + p[4]
    }' "$work/dosbox.txt" "$work/host.txt" "$work/held.txt"
