#!/usr/bin/env bash
# Processor time of the recorder against two tracker players, openmpt123 and
# xmp, measured pair by pair in one run:
#   - per output frame (one stereo sample) of a module played for 120 s, the
#     song looping in all three: `recorder --module M --length 120
#     --no-frames --no-trace` against `openmpt123 --repeat -1 --end-time 120`
#     and `xmp --loop -t 120`, on 4-channel modules of Debian's
#     tecnoballz-data and on a 6- and an 8-channel song compiled here;
#   - the whole default recording, and one with --no-frames, against
#     openmpt123 rendering NOT_A_.MOD for 47.4 s (the processor time of each),
#     and the default recording against the one with --no-frames.
# With -c, the recorder of a second build (say, main's before a change) is
# measured beside this one's in every case and round: its figures, and this
# recorder's time over its own, are printed after the others.
# Every player writes a 16-bit stereo WAV file into the work folder at its own
# rate (the recorder at the card's 30,870 Hz, openmpt123 at 48,000 Hz, xmp at
# 44,100 Hz), with its default interpolation. Each round runs every case once,
# the players of a case one after another in an order that turns from round
# to round; the figures are the medians of the rounds, and a ratio's range is
# the lowest and highest of its rounds. Processor time is user plus system
# time, to the millisecond. The load average before and after says how quiet
# the machine was.
#
#   tools/benchmark/player_benchmark.sh [-r ROUNDS] [-b BUILD] [-c BUILD] [-w WORK] [-a]
#     -r ROUNDS  rounds (default 15)
#     -b BUILD   the build folder (default build/ of this tree)
#     -c BUILD   a second build folder whose recorder is measured beside it
#     -w WORK    folder for the files the players write (default: a new one
#                under $TMPDIR or /tmp, removed at the end)
#     -a         every 4-channel module of tecnoballz-data, not four of them
# It needs a build (tools/scripts/build.sh) and the packages that
# tools/benchmark/install-deps.sh installs.
set -euo pipefail
shopt -s inherit_errexit
root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=15
build=$root/build
beside=""
work=""
all_modules=0
while getopts "r:b:c:w:a" option; do
    case $option in
    r) rounds=$OPTARG ;;
    b) build=$OPTARG ;;
    c) beside=$OPTARG ;;
    w) work=$OPTARG ;;
    a) all_modules=1 ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d' >&2; exit 2 ;;
    esac
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "player_benchmark: -r takes a whole number from 1" >&2; exit 2; }

recorder=$build/out/recorder
modc=$build/tools/modc/modc
intro_song=$build/out/NOT_A_.MOD
tecnoballz=/usr/share/games/tecnoballz/musics
before=${beside:+$beside/out/recorder}
for needed in "$recorder" "$modc" "$intro_song" $before ${beside:+$beside/out/NOT_A_.MOD}; do
    [ -e "$needed" ] || { echo "player_benchmark: no $needed: build first (tools/scripts/build.sh)" >&2; exit 2; }
done
for program in openmpt123 xmp; do
    command -v $program >/dev/null ||
        { echo "player_benchmark: no $program: run tools/benchmark/install-deps.sh" >&2; exit 2; }
done
[ -d "$tecnoballz" ] || { echo "player_benchmark: no $tecnoballz: run tools/benchmark/install-deps.sh" >&2; exit 2; }

if [ -z "$work" ]; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/player_benchmark.XXXXXX")
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"

module_seconds=120
whole_seconds=47.4

# The modules: name, channels, file.
modules=()
if [ $all_modules = 1 ]; then
    for f in "$tecnoballz"/*.mod; do
        # Only those with the 4-channel signature (one of them has another layout).
        [ "$(dd if="$f" bs=1 skip=1080 count=4 2>/dev/null)" = M.K. ] && modules+=("$(basename "$f")|4|$f")
    done
else
    for name in tecnoballz fridge-in-space_from_reg-zbb mon-lapin_reg-zbb in-game-music-1_reg; do
        modules+=("$name.mod|4|$tecnoballz/$name.mod")
    done
fi
for song in six_channels:6 eight_channels:8; do
    name=${song%:*}
    "$modc" compile "$root/tools/benchmark/$name.song" -o "$work/$name.mod" >/dev/null
    modules+=("$name.mod|${song#*:}|$work/$name.mod")
done

# Runs the command after the first argument, its output thrown away, and
# prints its processor time in ms; the first argument names the file its
# failure is told in.
cpu_ms() {
    local log=$1 t
    shift
    local TIMEFORMAT='%3U %3S'
    if ! t=$( { time "$@" >"$log" 2>&1; } 2>&1); then
        echo "player_benchmark: failed: $*" >&2
        cat "$log" >&2
        exit 1
    fi
    awk '{ printf "%.0f\n", ($1 + $2) * 1000 }' <<<"$t"
}

# Frames of a 16-bit stereo WAV file, from its size (a header of 44 bytes or
# a little more: the error is far below a thousandth).
wav_frames() { echo $((($(stat -c %s "$1") - 44) / 4)); }

run_player() {  # player module seconds -> "ms frames"
    local player=$1 module=$2 seconds=$3 ms
    # Each writes a new file: replacing an old one costs the file system more.
    rm -rf "$work/recorder" "$work/openmpt123.wav" "$work/xmp.wav"
    case $player in
    recorder | before)
        local program=$recorder
        [ "$player" = before ] && program=$before
        ms=$(cpu_ms "$work/log" "$program" --module "$module" --length "$seconds" --no-frames --no-trace \
            --quiet --out "$work/recorder")
        echo "$ms $(sed -n 's/^audio_frames: //p' "$work/recorder/summary.txt")" ;;
    openmpt123)
        ms=$(cpu_ms "$work/log" openmpt123 --batch --quiet --no-float --repeat -1 --end-time "$seconds" --force \
            -o "$work/openmpt123.wav" "$module")
        echo "$ms $(wav_frames "$work/openmpt123.wav")" ;;
    xmp)
        ms=$(cpu_ms "$work/log" xmp --quiet --nocmd --norc --loop --time "$seconds" -o "$work/xmp.wav" "$module")
        echo "$ms $(wav_frames "$work/xmp.wav")" ;;
    esac
}

# One whole run (-> ms): the intro's default recording or one without
# frames, by the recorder of this build or of the other, or openmpt123
# rendering the intro's song.
whole_run() {
    local program=$recorder folder=$build/out options=()
    case $1 in
    openmpt123)
        rm -f "$work/openmpt123.wav"
        cpu_ms "$work/log" openmpt123 --batch --quiet --no-float --repeat -1 --end-time $whole_seconds --force \
            -o "$work/openmpt123.wav" "$intro_song"
        return ;;
    before-*) program=$before folder=$beside/out ;;
    esac
    [ "${1#*-}" = no-frames ] && options=(--no-frames)
    rm -rf "$work/whole"
    cpu_ms "$work/log" "$program" --quiet --folder "$folder" --out "$work/whole" "${options[@]}"
    rm -rf "$work/whole"
}

# One line per measurement: case, player, ms, frames.
results=$work/results
: >"$results"
players=(recorder openmpt123 xmp)
wholes=(recorder-default recorder-no-frames openmpt123)
if [ -n "$before" ]; then
    players+=(before)
    wholes+=(before-default before-no-frames)
fi
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 0; round < rounds; ++round)); do
    for entry in "${modules[@]}"; do
        IFS='|' read -r name _ file <<<"$entry"
        for ((k = 0; k < ${#players[@]}; ++k)); do
            player=${players[(round + k) % ${#players[@]}]}
            measured=$(run_player "$player" "$file" $module_seconds)
            echo "$name $player $measured" >>"$results"
        done
    done
    for ((k = 0; k < ${#wholes[@]}; ++k)); do
        kind=${wholes[(round + k) % ${#wholes[@]}]}
        echo "whole $kind $(whole_run "$kind") 1" >>"$results"
    done
    echo "round $((round + 1)) of $rounds done" >&2
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# Per round the ratio of two players' time per frame, or of two whole
# times; the median of the rounds and their range.
awk -v rounds="$rounds" -v beside="${before:+1}" \
    -v modules="$(printf '%s\n' "${modules[@]}" | cut -d'|' -f1,2 | tr '\n' ' ')" '
function median(list, n,   i, j, t, sorted) {
    for (i = 1; i <= n; ++i) sorted[i] = list[i]
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) {
        t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
    }
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
}
function lowest(list, n,   i, m) { m = list[1]; for (i = 2; i <= n; ++i) if (list[i] < m) m = list[i]; return m }
function highest(list, n,   i, m) { m = list[1]; for (i = 2; i <= n; ++i) if (list[i] > m) m = list[i]; return m }
{ count[$1, $2]++; ms[$1, $2, count[$1, $2]] = $3; frames[$1, $2, count[$1, $2]] = $4 }
# ns per frame of measurement k of a case and player (ms of a whole run)
function per_frame(c, p, k) { return ms[c, p, k] * 1e6 / frames[c, p, k] }
function ratio_text(c, p, q,   k, r) {
    for (k = 1; k <= rounds; ++k) r[k] = per_frame(c, p, k) / per_frame(c, q, k)
    return sprintf("%5.2f (%.2f..%.2f)", median(r, rounds), lowest(r, rounds), highest(r, rounds))
}
function ns_text(c, p,   k, v) { for (k = 1; k <= rounds; ++k) v[k] = per_frame(c, p, k); return sprintf("%6.1f", median(v, rounds)) }
function ms_text(c, p,   k, v) { for (k = 1; k <= rounds; ++k) v[k] = ms[c, p, k]; return sprintf("%7.0f", median(v, rounds)) }
END {
    printf "%s rounds; processor time per output frame in ns (medians), %s s of each module\n", rounds, 120
    printf "%-34s %3s %9s %10s %6s   %-22s %-22s\n", "module", "ch", "recorder", "openmpt123", "xmp",
        "recorder/openmpt123", "recorder/xmp"
    n = split(modules, list, " ")
    for (i = 1; i <= n; ++i) {
        split(list[i], f, "|")
        c = f[1]
        printf "%-34s %3s %9s %10s %6s   %-22s %-22s\n", c, f[2], ns_text(c, "recorder"), ns_text(c, "openmpt123"),
            ns_text(c, "xmp"), ratio_text(c, "recorder", "openmpt123"), ratio_text(c, "recorder", "xmp")
    }
    if (beside) {
        printf "\nthe recorder of the other build (-c) beside this one, per output frame\n"
        printf "%-34s %3s %9s %9s   %-22s %-22s %-22s\n", "module", "ch", "other", "recorder", "other/openmpt123",
            "other/xmp", "recorder/other"
        for (i = 1; i <= n; ++i) {
            split(list[i], f, "|")
            c = f[1]
            printf "%-34s %3s %9s %9s   %-22s %-22s %-22s\n", c, f[2], ns_text(c, "before"), ns_text(c, "recorder"),
                ratio_text(c, "before", "openmpt123"), ratio_text(c, "before", "xmp"),
                ratio_text(c, "recorder", "before")
        }
    }
    printf "\nthe whole run of the intro against openmpt123 rendering NOT_A_.MOD for 47.4 s, and the default\n"
    printf "recording against one with --no-frames: processor time in ms (medians), openmpt123 %s\n",
        ms_text("whole", "openmpt123")
    split("recorder" (beside ? " before" : ""), who, " ")
    printf "%-10s %8s %10s   %-22s %-22s %-22s\n", "", "default", "no-frames", "default/openmpt123",
        "no-frames/openmpt123", "default/no-frames"
    for (i = 1; i in who; ++i) {
        w = who[i]
        printf "%-10s %8s %10s   %-22s %-22s %-22s\n", w == "before" ? "other" : w, ms_text("whole", w "-default"),
            ms_text("whole", w "-no-frames"), ratio_text("whole", w "-default", "openmpt123"),
            ratio_text("whole", w "-no-frames", "openmpt123"), ratio_text("whole", w "-default", w "-no-frames")
    }
    if (beside)
        printf "recorder/other: default %s, no-frames %s\n", ratio_text("whole", "recorder-default", "before-default"),
            ratio_text("whole", "recorder-no-frames", "before-no-frames")
}' "$results"
