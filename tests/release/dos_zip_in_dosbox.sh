#!/bin/sh
# The DOS archive unpacked into an empty folder, played in DOSBox in the
# machine its own dosbox.conf sets up (run_with_zip_conf.sh). headless: with
# no window or sound device, the closing message's key read from a file, the
# run must end by itself with status 0 and the closing message, byte for
# byte, within 40 to 120 s, and leave nothing in the folder but its output.
# window: the run on a virtual display, its screenshots held against the host
# recorder's frames as tests/e2e/screenshots_in_dosbox.sh holds them.
#
#   dos_zip_in_dosbox.sh headless -- ZIP_COMMAND...
#   dos_zip_in_dosbox.sh window SCREENSHOTS_SH RECORDER SCREENSHOT_MATCH -- ZIP_COMMAND...
set -eu
usage() { sed -n '11,12s/^# \{0,1\}//p' "$0" >&2; exit 2; }
mode=${1:-}
case $mode in
headless) [ $# -ge 3 ] && [ "$2" = -- ] || usage; shift 2 ;;
window) [ $# -ge 6 ] && [ "$5" = -- ] || usage; screenshots=$2 recorder=$3 match=$4; shift 5 ;;
*) usage ;;
esac
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tests/support/shell/work_folder.sh
. "$here/../support/shell/work_folder.sh"
make_work_folder "dos-zip-$mode"

"$@" --out "$work/dos.zip" || fail "the archive's command failed"
mkdir "$work/zip"
unzip -q "$work/dos.zip" -d "$work/zip" || fail "unzip failed"
RELEASE_DOSBOX_CONF=$work/zip/dosbox.conf
export RELEASE_DOSBOX_CONF

if [ "$mode" = window ]; then
    sh "$screenshots" "$here/run_with_zip_conf.sh" "$work/zip" "$recorder" "$match" ||
        fail "the archive's programs in its own machine do not play as the host does"
    exit 0
fi

ls -A "$work/zip" >"$work/unpacked"
printf x >"$work/zip/KEY.TXT"
start=$(date +%s.%N)
status=0
sh "$here/run_with_zip_conf.sh" -H -t 150 -l "$work/dosbox.log" "$work/zip" "LAUNCHER.COM < KEY.TXT > OUT.TXT" ||
    status=$?
seconds=$(awk -v a="$(date +%s.%N)" -v b="$start" 'BEGIN { printf "%.1f", a - b }')
echo "DOSBox ran for $seconds s"
[ "$status" -ne 124 ] || fail "DOSBox did not end within 150 s"
[ "$status" -eq 0 ] || fail "DOSBox ended with status $status: $(cat "$work/dosbox.log")"

printf 'ROM BASIC NOT FOUND.\n\rSYSTEM HALTED.\n\rDESTROY RESET TO CONTINUE\n\r\n\r:)))))\n\r' >"$work/expected.txt"
[ -f "$work/zip/OUT.TXT" ] || fail "the launcher left no OUT.TXT"
cmp "$work/expected.txt" "$work/zip/OUT.TXT" >/dev/null ||
    fail "standard output is not the closing message alone; it holds: $(od -c "$work/zip/OUT.TXT" | head -20)"
awk -v s="$seconds" 'BEGIN { exit !(s >= 40 && s <= 120) }' ||
    fail "the run took $seconds s; the intro lasts about 47 s, so 40 to 120 s were expected"
(cat "$work/unpacked" && echo KEY.TXT && echo OUT.TXT) | sort >"$work/expected_files"
ls -A "$work/zip" | sort | cmp -s - "$work/expected_files" ||
    fail "the folder holds $(ls -A "$work/zip" | tr '\n' ' ')"
echo "ok: the unpacked archive played to the closing message with status 0"
