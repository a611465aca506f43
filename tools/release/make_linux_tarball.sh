#!/bin/sh
# make_linux_tarball.sh BUILD OUT.tar.gz
# Writes the installed tree of BUILD (cmake --install, its programs
# stripped) as OUT.tar.gz, in one folder named as the archive, runnable from
# wherever it is unpacked. Every entry is dated with the commit
# (SOURCE_DATE_EPOCH, or else the time of the source's commit), owned by 0/0,
# with its mode from its kind alone (755 or 644), in name order, and the
# gzip stream holds no name or date, so one commit always gives the same bytes.
set -eu
[ $# -eq 2 ] || { sed -n '2,9s/^# \{0,1\}//p' "$0" >&2; exit 2; }
build=$1
out=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
name=$(basename "$out" .tar.gz)

epoch=${SOURCE_DATE_EPOCH:-}
if [ -z "$epoch" ]; then
    # The source tree's own commit, not that of a checkout it lies in.
    [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ] ||
        { echo "make_linux_tarball.sh: $root is no git checkout: set SOURCE_DATE_EPOCH to the commit's time" >&2; exit 1; }
    epoch=$(git -C "$root" log -1 --format=%ct)
fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/$name" --strip >/dev/null
mkdir -p "$(dirname "$out")"
LC_ALL=C tar --create --format=gnu --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
    --mode='u=rwX,go=rX' -C "$stage" "$name" | gzip -9n >"$out.part"
mv "$out.part" "$out"
