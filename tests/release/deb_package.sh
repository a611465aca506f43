#!/bin/sh
# The Debian package, made from this build by the release's CPack settings
# into DIR (make, the fixture of the others), and what is checked of it:
#   make     cpack -G DEB, and the package unpacked into DIR/root
#   lintian  lintian finds no error (its whole output is shown)
#   files    it holds what `cmake --install` installs under /usr, no more and
#            no less; the machine-readable copyright; dependencies on the
#            libraries the programs link, taken from them
#
#   deb_package.sh make|lintian|files BUILD DIR DEB_NAME
set -eu
[ $# -eq 4 ] || { echo "usage: $0 make|lintian|files BUILD DIR DEB_NAME" >&2; exit 2; }
step=$1 build=$2 dir=$3 deb=$3/$4
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

case $step in
make)
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$build" && cpack -G DEB -B "$dir" >"$dir/cpack.log" 2>&1) || { cat "$dir/cpack.log"; fail "cpack failed"; }
    [ -f "$deb" ] || fail "cpack wrote no $deb: $(ls "$dir")"
    dpkg-deb -x "$deb" "$dir/root"
    echo "ok: $deb, $(stat -c %s "$deb") bytes"
    ;;
lintian)
    # As root lintian asks to be told that it may run so.
    said=$(lintian --allow-root --display-info "$deb" 2>&1) || true
    printf '%s\n' "$said"
    echo "$said" | grep -q '^E: ' && fail "lintian reports errors"
    echo "$said" | grep -q '^W: ' && fail "lintian reports warnings"
    echo "ok: lintian reports no error and no warning"
    ;;
files)
    installed=$(mktemp -d)
    trap 'rm -rf "$installed"' EXIT
    DESTDIR=$installed cmake --install "$build" --prefix /usr >/dev/null
    (cd "$installed" && find . ! -type d | sort) >"$installed.list"
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$installed.deb"
    diff -u "$installed.list" "$installed.deb" >&2 || { rm -f "$installed.list" "$installed.deb"; fail "the package's files are not the install's (- install, + package)"; }
    rm -f "$installed.list" "$installed.deb"
    cmp "$dir/root/usr/share/doc/pilmo-drask/copyright" "$source_dir/packaging/debian/copyright" ||
        fail "the package's copyright is not packaging/debian/copyright"
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libc6 libsdl2 libpng16 libssl3 libx11-6; do
        echo "$depends" | grep -q "$library" || fail "Depends lacks $library: $depends"
    done
    echo "ok: the package's files are the install's; Depends: $depends"
    ;;
*) fail "no step $step" ;;
esac
