#!/usr/bin/env bash
# install-deps.sh [--run]
# Installs what a fresh Debian machine lacks: with --run only what building,
# running and installing the intro need (run.sh; help2man writes the manual
# pages), otherwise also what the tests need
# (test.sh, CI): the DOS programs' emulator, the window's display and window
# manager, the sanitizers' and fuzzer's compiler, the formatter (format.sh),
# the art and video tools, python3 and unzip for the release and its tests,
# lintian, desktop-file-utils, appstream, man-db and file for the package's,
# the web page's compiler (emscripten) and browsers
# (chromium; firefox-esr, with pulseaudio for its sound output), and the npm
# package its tests drive the browsers with.
set -euo pipefail
run_packages=(
    build-essential cmake pkg-config
    libsdl2-dev libx11-dev libpng-dev libssl-dev
    help2man
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-dev clang-format
    dosbox xvfb xauth xdotool openbox imagemagick
    sox ffmpeg librsvg2-bin
    python3 unzip
    lintian desktop-file-utils appstream man-db file
    tecnoballz-data
    emscripten chromium firefox-esr pulseaudio
)
case ${1:-} in
--run) packages=("${run_packages[@]}") ;;
"") packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*) sed -n '2,13s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
esac
# A node from elsewhere brings its own npm; Debian's node needs Debian's.
if [ -z "${1:-}" ] && ! command -v npm >/dev/null; then packages+=(npm); fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# puppeteer-core for the web page's tests, as tests/web/package-lock.json
# pins it; it downloads no browser (the tests run Debian's chromium and firefox-esr).
if [ -z "${1:-}" ]; then
    web_tests=$(cd "$(dirname "$0")/../../tests/web" && pwd)
    if [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
        echo "installing: puppeteer-core (npm, into tests/web)"
        PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$web_tests" --no-audit --no-fund --silent
    fi
fi
