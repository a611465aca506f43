#!/bin/sh
# The Linux archive made by the release's command from this build, unpacked
# into a folder of its own: its programs say the version, and its recorder,
# started from another folder, finds the DOS folder beside its bin/ and
# records the default run with the same SHA-256 of the sound, the frames and
# the card's trace as this build's recorder in build/out.
#
#   linux_tarball.sh RECORDER VERSION -- TARBALL_COMMAND...
set -eu
[ $# -ge 4 ] && [ "$3" = -- ] || { echo "usage: $0 RECORDER VERSION -- TARBALL_COMMAND..." >&2; exit 2; }
recorder=$1
version=$2
shift 3

# shellcheck source=tests/support/shell/work_folder.sh
. "$(dirname "$0")/../support/shell/work_folder.sh"
make_work_folder linux-tarball

"$@" "$work/pilmo-drask-test.tar.gz" || fail "the release's command failed"
mkdir "$work/unpacked" "$work/elsewhere"
tar -xzf "$work/pilmo-drask-test.tar.gz" -C "$work/unpacked" || fail "the archive does not unpack"
tree=$work/unpacked/pilmo-drask-test
[ -d "$tree" ] || fail "the archive holds no folder named as itself: $(ls "$work/unpacked")"
for file in bin/pilmo-drask bin/pilmo-drask-recorder share/pilmo-drask/NOT_A_.MOD share/pilmo-drask/pilmo.dat; do
    [ -f "$tree/$file" ] || fail "no $file in the archive"
done

for program in pilmo-drask pilmo-drask-recorder; do
    said=$("$tree/bin/$program" --version) || fail "$program --version failed"
    [ "$said" = "$program $version" ] || fail "$program --version says '$said', not '$program $version'"
done

"$recorder" --out "$work/built" --quiet || fail "build/out's recorder failed"
cd "$work/elsewhere"
"$tree/bin/pilmo-drask-recorder" --out recording --quiet || fail "the unpacked recorder failed"
for file in audio.wav frames.raw card_trace.bin; do
    built=$(sha256sum <"$work/built/$file")
    unpacked=$(sha256sum <"recording/$file")
    [ "$built" = "$unpacked" ] || fail "$file differs: ${unpacked%% *} unpacked, ${built%% *} built"
done
echo "ok: the unpacked programs say $version; the recording from another folder is the build's"
