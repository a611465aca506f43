#!/bin/sh
# What the package gives the desktop and the manual, as the package holds
# it under ROOT: the desktop entry passes desktop-file-validate and starts
# the installed program, the AppStream metainfo passes appstreamcli
# validate (without the network) and names the entry and the version, the
# icon is there in every size the entry can be shown at, and both manual
# pages render with man, without a warning, with their options from --help.
#
#   desktop_files.sh ROOT VERSION
set -eu
[ $# -eq 2 ] || { echo "usage: $0 ROOT VERSION" >&2; exit 2; }
share=$1/usr/share
version=$2
id=org.pilmodrask.PilmoDrask

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

entry=$share/applications/$id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
grep -qx 'Exec=pilmo-drask' "$entry" || fail "the entry does not start pilmo-drask: $(grep Exec "$entry")"
grep -qx "Icon=$id" "$entry" || fail "the entry's icon is not $id"
[ -x "$1/usr/bin/pilmo-drask" ] || fail "no usr/bin/pilmo-drask for the entry to start"

metainfo=$share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses $metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo names another entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"

for size in 16 22 24 32 48 64 128 256 512; do
    icon=$share/icons/hicolor/${size}x$size/apps/$id.png
    [ -f "$icon" ] || fail "no ${size}x$size icon"
    [ "$(file -b "$icon" | grep -o "$size x $size")" = "$size x $size" ] || fail "$icon is not ${size}x$size: $(file -b "$icon")"
done
[ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"

warnings=$(mktemp)
trap 'rm -f "$warnings"' EXIT
for page in man6/pilmo-drask.6.gz man1/pilmo-drask-recorder.1.gz; do
    text=$(MANWIDTH=80 man --warnings -l "$share/man/$page" 2>"$warnings") || fail "man cannot render $page"
    [ ! -s "$warnings" ] || fail "man warns of $page: $(cat "$warnings")"
    name=$(basename "$page" | cut -d. -f1)
    for part in NAME SYNOPSIS DESCRIPTION "$name" --card-port --folder; do
        echo "$text" | grep -q -- "$part" || fail "$page lacks $part"
    done
done
echo "ok: the desktop entry, the metainfo, the icons and both manual pages"
