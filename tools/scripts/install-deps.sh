#!/usr/bin/env bash
# install-deps.sh [--run]
# Installs what a fresh Debian machine lacks: with --run only what building
# and running the intro need (run.sh), otherwise also what the tests need
# (test.sh, CI): the DOS programs' emulator, the window's display and window
# manager, the sanitizers' and fuzzer's compiler, the art and video tools.
set -euo pipefail
run_packages=(
    build-essential cmake pkg-config
    libsdl2-dev
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-dev
    dosbox xvfb xauth xdotool openbox imagemagick
    sox ffmpeg librsvg2-bin
    tecnoballz-data
)
case ${1:-} in
--run) packages=("${run_packages[@]}") ;;
"") packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*) sed -n '2,6s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
