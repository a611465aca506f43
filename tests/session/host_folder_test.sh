#!/bin/sh
# host_folder_test.sh OUT_DIR DOS_DIR
# The host programs' folder is a DOS folder as well: it holds the DOS
# build's LAUNCHER.COM, its PILMO.DAT as pilmo.dat (the name the launcher
# runs; DOS finds it whatever the case) and NOT_A_.MOD, each byte for byte,
# beside the host programs, so that the one folder plays in DOSBox.
set -eu
[ $# -eq 2 ] || { echo "usage: $0 OUT_DIR DOS_DIR" >&2; exit 2; }
out=$1
dos=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for pair in LAUNCHER.COM:LAUNCHER.COM PILMO.DAT:pilmo.dat NOT_A_.MOD:NOT_A_.MOD; do
    from=$dos/${pair%%:*}
    to=$out/${pair#*:}
    [ -f "$from" ] || fail "$from has not been built"
    [ -f "$to" ] || fail "$out holds no ${pair#*:}"
    cmp -s "$from" "$to" || fail "$to is not the DOS build's ${pair%%:*}"
done
for program in launcher recorder; do
    [ -x "$out/$program" ] || fail "$out holds no $program"
done
echo "ok: $out holds the DOS build's files beside the host programs"
