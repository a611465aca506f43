#!/bin/sh
# Two runs of the release's commands for the web page's archive and for the
# Linux archive on one commit give the same bytes, though what they must
# not depend on differs between them: the page's files' dates and modes,
# the time zone, the umask and the locale.
#
#   release_files_twice.sh WEB_DIR -- WEB_ZIP_COMMAND... -- TARBALL_COMMAND...
set -eu
[ $# -ge 5 ] && [ "$2" = -- ] || { echo "usage: $0 WEB_DIR -- WEB_ZIP_COMMAND... -- TARBALL_COMMAND..." >&2; exit 2; }
web_dir=$1
shift 2
web_zip=
while [ "$1" != -- ]; do web_zip="$web_zip $1"; shift; done
shift

# shellcheck source=tests/support/shell/work_folder.sh
. "$(dirname "$0")/../support/shell/work_folder.sh"
make_work_folder release-files-twice

for run in one two; do
    mkdir "$work/$run"
    cp "$web_dir/index.html" "$web_dir/pilmo.js" "$web_dir/pilmo.wasm" "$work/$run/"
done
touch -d '1999-12-31 23:59:59' "$work/one/"*
chmod 600 "$work/one/"*
chmod 755 "$work/two/"*

# The command's own --web-dir gives way to the later one.
(umask 022 && TZ=UTC LC_ALL=C $web_zip --web-dir "$work/one" --out "$work/one/web.zip") ||
    fail "the first web archive failed"
(umask 077 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 $web_zip --web-dir "$work/two" --out "$work/two/web.zip") ||
    fail "the second web archive failed"
cmp "$work/one/web.zip" "$work/two/web.zip" || fail "the two web archives differ"

(umask 022 && TZ=UTC LC_ALL=C "$@" "$work/one/linux.tar.gz") || fail "the first Linux archive failed"
(umask 077 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 "$@" "$work/two/linux.tar.gz") ||
    fail "the second Linux archive failed"
cmp "$work/one/linux.tar.gz" "$work/two/linux.tar.gz" || fail "the two Linux archives differ"
# And what the archive holds is owned by no one here, dated with the commit.
tar -tvzf "$work/one/linux.tar.gz" >"$work/listing"
owners=$(awk '{ print $2 }' "$work/listing" | sort -u)
[ "$owners" = 0/0 ] || fail "the Linux archive's entries are owned by $owners"
dates=$(awk '{ print $4 " " $5 }' "$work/listing" | sort -u | wc -l)
[ "$dates" -eq 1 ] || fail "the Linux archive's entries have $dates dates"
modes=$(awk '{ print $1 }' "$work/listing" | sort -u | tr '\n' ' ')
[ "$modes" = "-rw-r--r-- -rwxr-xr-x drwxr-xr-x " ] || fail "the Linux archive's modes are $modes"
echo "ok: two runs gave the same $(wc -c <"$work/one/web.zip") and $(wc -c <"$work/one/linux.tar.gz") bytes"
