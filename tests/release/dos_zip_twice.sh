#!/bin/sh
# Two runs of the DOS archive's command on one commit give the same bytes,
# though everything the archive must not depend on differs between them: the
# input files' dates and modes, the time zone, the umask and the locale.
#
#   dos_zip_twice.sh DOS_DIR -- ZIP_COMMAND...
set -eu
[ $# -ge 3 ] && [ "$2" = -- ] || { echo "usage: $0 DOS_DIR -- ZIP_COMMAND..." >&2; exit 2; }
dos_dir=$1
shift 2

# shellcheck source=tests/support/shell/work_folder.sh
. "$(dirname "$0")/../support/shell/work_folder.sh"
make_work_folder dos-zip-twice

for run in one two; do
    mkdir "$work/$run"
    cp "$dos_dir/LAUNCHER.COM" "$dos_dir/PILMO.DAT" "$dos_dir/NOT_A_.MOD" "$work/$run/"
done
touch -d '1999-12-31 23:59:59' "$work/one/"*
chmod 600 "$work/one/"*
chmod 755 "$work/two/"*

# The command's own --dos-dir gives way to the later one.
(umask 022 && TZ=UTC LC_ALL=C "$@" --dos-dir "$work/one" --out "$work/one.zip") ||
    fail "the first run failed"
(umask 077 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 "$@" --dos-dir "$work/two" --out "$work/two.zip") ||
    fail "the second run failed"
cmp "$work/one.zip" "$work/two.zip" || fail "the two archives differ"
echo "ok: two runs gave the same $(wc -c <"$work/one.zip") bytes"
