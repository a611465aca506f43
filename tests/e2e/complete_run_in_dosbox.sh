#!/bin/sh
# The whole run in headless DOSBox: the launcher with the module and the
# intro, between two readings of interrupt vector 8 and the BIOS clock
# (VECTICK.COM). It must end by itself with the closing message, byte for
# byte, within 40 to 120 s, give the timer vector back and keep the clock
# at its pace all along.
#
#   complete_run_in_dosbox.sh RUN_SH IMAGE_DIR VECTICK_COM
set -eu
[ $# -eq 3 ] || { echo "usage: $0 RUN_SH IMAGE_DIR VECTICK_COM" >&2; exit 2; }
run_sh=$1
images=$2
vectick=$3

# shellcheck source=tests/support/shell/work_folder.sh
. "$(dirname "$0")/../support/shell/work_folder.sh"
make_work_folder complete-run

mkdir "$work/c"
for file in "$images/LAUNCHER.COM" "$images/PILMO.DAT" "$images/NOT_A_.MOD" "$vectick"; do
    [ -f "$file" ] || fail "$file has not been built"
    cp "$file" "$work/c/"
done
printf x >"$work/c/KEY.TXT"

start=$(date +%s.%N)
status=0
sh "$run_sh" -H -t 150 -l "$work/dosbox.log" "$work/c" \
    "VECTICK.COM > BEFORE.TXT" "LAUNCHER.COM < KEY.TXT > OUT.TXT" "VECTICK.COM > AFTER.TXT" || status=$?
seconds=$(awk -v a="$(date +%s.%N)" -v b="$start" 'BEGIN { printf "%.1f", a - b }')
echo "DOSBox ran for $seconds s"
[ "$status" -ne 124 ] || fail "DOSBox did not end within 150 s: a program hung"
[ "$status" -eq 0 ] || fail "run.sh ended with status $status: $(cat "$work/dosbox.log")"

printf 'ROM BASIC NOT FOUND.\n\rSYSTEM HALTED.\n\rDESTROY RESET TO CONTINUE\n\r\n\r:)))))\n\r' >"$work/expected.txt"
[ -f "$work/c/OUT.TXT" ] || fail "the launcher left no OUT.TXT"
cmp "$work/expected.txt" "$work/c/OUT.TXT" >/dev/null ||
    fail "standard output is not the closing message alone; it holds: $(od -c "$work/c/OUT.TXT" | head -20)"

awk -v s="$seconds" 'BEGIN { exit !(s >= 40 && s <= 120) }' ||
    fail "the run took $seconds s; the intro lasts about 47 s, so 40 to 120 s were expected"

# "VECTOR 8 = ssss:oooo TICKS = tttttttt", in hexadecimal.
reading() {
    [ -f "$work/c/$1" ] || fail "VECTICK.COM left no $1"
    line=$(tr -d '\r\n' <"$work/c/$1")
    echo "$line" | grep -Eq '^VECTOR 8 = [0-9A-F]{4}:[0-9A-F]{4} TICKS = [0-9A-F]{8}$' ||
        fail "$1 holds \"$line\", not a reading of vector 8"
    echo "$line"
}
before=$(reading BEFORE.TXT)
after=$(reading AFTER.TXT)
echo "before: $before"
echo "after:  $after"
[ "${before%% TICKS*}" = "${after%% TICKS*}" ] || fail "interrupt vector 8 was not restored"

# The BIOS counts 18.2065 ticks a second and starts again at midnight.
ticks=$((0x${after##* } - 0x${before##* }))
[ "$ticks" -ge 0 ] || ticks=$((ticks + 0x1800B0))
clock_seconds=$(awk -v d="$ticks" 'BEGIN { printf "%.1f", d / 18.2065 }')
echo "the BIOS clock went $clock_seconds s"
# DOSBox may fall behind the wall clock under load, never ahead of it.
awk -v c="$clock_seconds" -v s="$seconds" 'BEGIN { exit !(c >= 0.6 * s && c <= s + 1) }' ||
    fail "the BIOS clock went $clock_seconds s while DOSBox ran $seconds s: the launcher did not keep it at its pace"
