#!/bin/sh
# frame_times.sh BUILD-FOLDER [CYCLES...]
# Runs the timed intro (TIMEDINT.DAT: PILMO.DAT's sources with its waits
# timed) in the intro's place under LAUNCHER.COM and the intro's song, in
# DOSBox headless at each emulated speed (default 30000, 10000 and 3000
# cycles), and prints one line per speed and scene:
#   CYCLES SCENE FRAMES MISSED HELD EARLY STEP_MS LONGEST_MS SECONDS PACED_SECONDS
# FRAMES the frames the scene is paced for (its retrace waits and the
# length of its pauses in frames); MISSED its retrace waits entered more
# than one refresh after the previous wait ended, so that a retrace went by
# unused (not the scene's first, which follows its set-up); HELD its
# retrace waits that returned after more than one retrace had gone by since
# the previous wait returned: pictures a viewer sees a refresh longer than
# the scene asks, whether its work or an interrupt served while the wait
# polled held them up; EARLY its retrace waits that returned before a
# retrace had gone by since the retrace wait before, so that a picture was
# never shown; STEP_MS and LONGEST_MS the mean and the longest work before
# a retrace wait; SECONDS how long the scene took, PACED_SECONDS how long
# its frames last (work before a pause adds to SECONDS, not to MISSED). A
# last line per speed gives the whole intro.
set -eu
[ $# -ge 1 ] || { sed -n '2,21s/^# \{0,1\}//p' "$0" >&2; exit 2; }
build=$(cd "$1" && pwd)
shift
[ $# -ge 1 ] || set -- 30000 10000 3000
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/frame-times.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

printf '%-7s %-12s %6s %6s %5s %5s %8s %10s %8s %13s\n' \
    cycles scene frames missed held early step_ms longest_ms seconds paced_seconds
for cycles in "$@"; do
    rm -rf "$work/c" && mkdir "$work/c"
    cp "$build/dos/LAUNCHER.COM" "$build/dos/NOT_A_.MOD" "$work/c/"
    cp "$build/tests/dos/programs/images/TIMEDINT.DAT" "$work/c/PILMO.DAT"
    printf x >"$work/c/KEY.TXT"
    sh "$here/../../tools/dosbox/run.sh" -H -c "$cycles" -t 900 "$work/c" "LAUNCHER.COM < KEY.TXT > OUT.TXT"
    # SCENE n WAITS w PAUSES q STARTS s MISSED m HELD h EARLY e / SCENE n LONGEST l WORK b PAUSED p TIME t
    tr -d '\r' <"$work/c/OUT.TXT" | awk -v cycles="$cycles" '
        function hex(s,   v, i) {
            v = 0
            for (i = 1; i <= length(s); ++i) v = v * 16 + index("0123456789ABCDEF", substr(s, i, 1)) - 1
            return v
        }
        BEGIN {
            split("title wireframe shapes interference plasma end", names, " ")
            pit_hz = 1193182; refresh_s = 1 / 70.086; starts_per_frame = 400
        }
        $1 == "SCENE" && $3 == "WAITS" {
            n = $2 + 1; waits[n] = hex($4); pauses[n] = hex($6); starts[n] = hex($8); missed[n] = hex($10); held[n] = hex($12); early[n] = hex($14)
        }
        $1 == "SCENE" && $3 == "LONGEST" {
            n = $2 + 1; longest[n] = hex($4); work[n] = hex($6); time[n] = hex($10); ++scenes
        }
        END {
            if (scenes != 6) { print "frame_times.sh: no figures from the timed intro" > "/dev/stderr"; exit 1 }
            for (n = 1; n <= 6; ++n) {
                frames = waits[n] + int(starts[n] / starts_per_frame + 0.5)
                printf "%-7s %-12s %6d %6d %5d %5d %8.2f %10.2f %8.2f %13.2f\n", cycles, names[n], frames, missed[n], held[n], early[n],
                    work[n] / (waits[n] > 0 ? waits[n] : 1) * 1000 / pit_hz, longest[n] * 1000 / pit_hz,
                    time[n] / pit_hz, frames * refresh_s
                all_frames += frames; all_missed += missed[n]; all_held += held[n]; all_early += early[n]; all_time += time[n]
            }
            printf "%-7s %-12s %6d %6d %5d %5d %8s %10s %8.2f %13.2f\n", cycles, "intro", all_frames, all_missed, all_held, all_early, "", "",
                all_time / pit_hz, all_frames * refresh_s
        }'
done
