#!/usr/bin/env bash
# release.sh
# Makes the release of the commit checked out and writes it to dist/:
#   pilmo-drask-VERSION-dos.zip      LAUNCHER.COM, PILMO.DAT and NOT_A_.MOD for a
#                                    real PC or DOSBox, with FILE_ID.DIZ, PILMO.NFO,
#                                    dosbox.conf and LICENSE.TXT
#   pilmo-drask-VERSION-web.zip      the web page's folder, for any web host
#   pilmo-drask-VERSION.html         the page as one file that plays from disk
#   pilmo-drask-VERSION-linux-M.tar.gz  the installed programs, runnable
#                                    wherever the archive is unpacked
#   pilmo-drask_VERSION_A.deb        the same as a Debian package
#   pilmo-drask-VERSION.mp4          the video of the whole run
#   SHA256SUMS                       the SHA-256 of each of them
# The commit, not the working tree, is built: it is exported into
# build-release/source and built afresh in build-release/build (log:
# build-release/build.log). VERSION is the CMake project's; every date is
# the commit's, so two releases of one commit give the same archives to
# the byte. JOBS=N builds with N jobs (default: the number of processors).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
[ $# -eq 0 ] || { sed -n '2,18s/^# \{0,1\}//p' "$0" >&2; exit 2; }

commit=$(git -C "$root" rev-parse --verify HEAD 2>/dev/null) ||
    { echo "release.sh: $root is no git checkout: a release is made from a commit" >&2; exit 1; }
if [ -n "$(git -C "$root" status --porcelain)" ]; then
    echo "release.sh: the working tree has changes not committed; the release is of ${commit:0:12} without them"
fi
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH

"$here/install-deps.sh"

work=$root/build-release
build=$work/build
log=$work/build.log
rm -rf "$work"
mkdir -p "$work/source"
git -C "$root" archive --format=tar "$commit" | tar -x -C "$work/source"
echo "building commit ${commit:0:12} in build-release/ (log: build-release/build.log)"
failed() {
    tail -n 40 "$log"
    echo "release.sh: $1 failed (whole log: $log)"
    exit 1
}
jobs=${JOBS:-$(nproc)}
cmake -S "$work/source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >"$log" 2>&1 ||
    failed "configuring"
grep -q '^-- web page: left out' "$log" && failed "the web page (emscripten)"
cmake --build "$build" -j"$jobs" >>"$log" 2>&1 || failed "building"
echo "making the release's files (the video takes a minute or two)"
cmake --build "$build" --target release_files >>"$log" 2>&1 || failed "making the release's files"

dist=$root/dist
rm -rf "$dist"
mkdir "$dist"
cp "$build/dist/"* "$dist/"
cd "$dist"
export LC_ALL=C
files=(*)
sha256sum -- "${files[@]}" >SHA256SUMS
echo "dist/:"
for f in "${files[@]}" SHA256SUMS; do printf '  %-40s %9d bytes\n' "$f" "$(stat -c %s "$f")"; done
