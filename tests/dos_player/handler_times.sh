#!/bin/sh
# handler_times.sh BUILD-FOLDER [CYCLES...]
# Measures the launcher's timer interrupt with the timed launcher (TIMED.COM)
# in DOSBox: the intro's song for a whole pass and the 8-channel module for
# 11 s, at each emulated speed (default 10000 and 3000 cycles), and prints
# each invocation kind's longest time in microseconds.
set -eu
[ $# -ge 1 ] || { sed -n '2,6s/^# \{0,1\}//p' "$0" >&2; exit 2; }
build=$(cd "$1" && pwd)
shift
[ $# -ge 1 ] || set -- 10000 3000
here=$(cd "$(dirname "$0")" && pwd)
programs=$build/tests/dos_player/programs/images
work=$(mktemp -d "${TMPDIR:-/tmp}/handler-times.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

microseconds() { awk -v c="$(printf '%d' "0x$1")" 'BEGIN { printf "%7.1f", c * 1e6 / 1193182 }'; }

printf '%-8s %-10s %9s %7s %7s %7s %7s %7s %7s %7s\n' \
    cycles module calls nested mean row effect fade voice idle
for cycles in "$@"; do
    for run in "NOT_A_ $build/dos/NOT_A_.MOD WAIT1300.COM" \
               "HEAVY8 $build/tests/dos_player/modules/HEAVY8.MOD WAIT200.COM"; do
        set -- $run
        rm -rf "$work/c" && mkdir "$work/c"
        cp "$programs/TIMED.COM" "$work/c/TIMED.COM"
        cp "$2" "$work/c/NOT_A_.MOD"
        cp "$programs/$3" "$work/c/PILMO.DAT"
        printf x >"$work/c/KEY.TXT"
        sh "$here/../../tools/dosbox/run.sh" -H -c "$cycles" -t 200 "$work/c" "TIMED.COM < KEY.TXT > OUT.TXT"
        # HANDLER CALLS c NESTED n BUSY b / LONGEST ROW r EFFECT e FADE f VOICE v IDLE i
        set -- $(head -2 "$work/c/OUT.TXT" | tr -d '\r')
        calls=$(printf '%d' "0x$3")
        mean=$(awk -v b="$(printf '%d' "0x$7")" -v n="$calls" 'BEGIN { printf "%7.1f", b / n * 1e6 / 1193182 }')
        printf '%-8s %-10s %9d %7d %s %s %s %s %s %s\n' "$cycles" "${run%% *}" "$calls" "$(printf '%d' "0x$5")" \
            "$mean" "$(microseconds "${10}")" "$(microseconds "${12}")" "$(microseconds "${14}")" \
            "$(microseconds "${16}")" "$(microseconds "${18}")"
    done
done
echo "times in microseconds; the timer period is 999.8"
