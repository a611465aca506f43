#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, run and test the intro.
set -euo pipefail
packages=(
    build-essential cmake pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev
    clang libclang-rt-dev
    dosbox xvfb xauth xdotool imagemagick
    sox ffmpeg librsvg2-bin
    tecnoballz-data
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
