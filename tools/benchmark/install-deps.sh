#!/usr/bin/env bash
# Installs what the player benchmark needs beyond the build's packages: the
# two tracker players it measures the recorder against, and the modules of
# tecnoballz-data. Not part of the build's or the tests' setup.
set -euo pipefail
packages=(openmpt123 xmp tecnoballz-data)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
