#!/usr/bin/env bash
# window_benchmark.sh [-s SECONDS] [-n ROUNDS] [-b BUILD_DIR]
# The processor time the launcher's window takes against DOSBox running the
# DOS build through tools/dosbox/run.sh, on one Xvfb display of its own
# (with openbox where it is installed), both with SDL's dummy sound: each
# runs SECONDS (default 15) from its start, taking turns, ROUNDS times
# (default 2). Prints each run's user + system time, the ratio of the
# totals, launcher over DOSBox, the median of the rounds' ratios and the
# load average. Needs a build (tools/scripts/build.sh), Xvfb and dosbox.
# A measurement, not a test: a busy machine moves it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=15 rounds=2 build=$root/build
while getopts s:n:b:h option; do
    case $option in
    s) seconds=$OPTARG ;;
    n) rounds=$OPTARG ;;
    b) build=$OPTARG ;;
    *) sed -n '2,11s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
    esac
done
launcher=$build/out/launcher
[ -x "$launcher" ] && [ -f "$build/dos/LAUNCHER.COM" ] || { echo "window_benchmark.sh: no build in $build" >&2; exit 2; }
for tool in Xvfb dosbox; do
    command -v $tool >/dev/null || { echo "window_benchmark.sh: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb= wm=
trap '[ -z "$wm" ] || kill "$wm" 2>/dev/null; [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "window_benchmark.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display") SDL_AUDIODRIVER=dummy
if command -v openbox >/dev/null; then
    openbox --startup "touch $work/wm_up" >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 100); do [ -e "$work/wm_up" ] && break; sleep 0.1; done
fi

# cpu_seconds COMMAND...: user + system time of the command and its children.
cpu_seconds() {
    local TIMEFORMAT='%U %S'
    { time "$@" >/dev/null 2>&1; } 2>"$work/time" || true
    awk '{ printf "%.2f", $1 + $2 }' "$work/time"
}

ours=0 theirs=0 ratios=
for round in $(seq "$rounds"); do
    l=$(cd "$build/out" && cpu_seconds timeout -s INT "$seconds" ./launcher)
    d=$(cpu_seconds "$root/tools/dosbox/run.sh" -w -t "$seconds" "$build/dos" LAUNCHER.COM)
    echo "round $round: launcher $l s, dosbox $d s of processor time in $seconds s"
    ours=$(awk -v a="$ours" -v b="$l" 'BEGIN { print a + b }')
    theirs=$(awk -v a="$theirs" -v b="$d" 'BEGIN { print a + b }')
    ratios="$ratios $(awk -v a="$l" -v b="$d" 'BEGIN { print (b > 0 ? a / b : 0) }')"
done
# The median of the rounds stands against one round that a busy moment upset.
median=$(printf '%s\n' $ratios | sort -g | awk '{ r[NR] = $1 } END { print (NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2) }')
awk -v a="$ours" -v b="$theirs" -v m="$median" -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
    printf "ratio, launcher over dosbox: %.2f (median of the rounds %.2f; load average %s)\n", (b > 0 ? a / b : 0), m, load }'
