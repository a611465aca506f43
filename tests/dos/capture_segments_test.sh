#!/bin/sh
# The capture check's counting (capture_segments.py) on the host's own
# recording, whose every paced picture is shown for its ticks: the stretches
# come out as the intro's schedule gives them. The wipe's 160 ticks; the
# colour fade's 63, the box's 120, the wireframe's 1122 and the flying
# shapes' 273 (its flash and spiral); one black refresh before the first
# pattern; 379 from the first of the 380 patterns shown to the last; no
# plasma picture shown twice.
#
#   capture_segments_test.sh RECORDER FRAMES_TO_RGB
set -eu
[ $# -eq 2 ] || { echo "usage: $0 RECORDER FRAMES_TO_RGB" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/capture-segments.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
"$1" --out "$work/rec" --no-trace --quiet
"$2" "$work/rec/frames.raw" | python3 "$here/capture_segments.py" 640 400 run >"$work/stretches.txt"
awk '{ n[$1] = $2 }
     END {
         ok = n["wipe"] == 160 && n["wireframe"] + n["flash"] + n["spiral"] == 63 + 120 + 1122 + 273 &&
              n["blackout"] == 1 && n["interference"] == 379 && n["plasma"] == 0
         if (!ok) { print "FAIL: the stretches are not the schedule'"'"'s:"; exit 1 }
         print "ok: the host'"'"'s stretches are the schedule'"'"'s"
     }' "$work/stretches.txt" || { cat "$work/stretches.txt"; exit 1; }
