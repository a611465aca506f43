#!/usr/bin/env bash
# test-sanitized.sh [--build-only] [CTEST OPTIONS...]
# Builds the host programs and tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitized/ and runs the tests there
# (those CTEST OPTIONS select, or all). The DOS programs and the web page
# are not built.
# (The programs are built without RTTI, so UBSan's vptr check cannot work.)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_only=
if [ "${1:-}" = --build-only ]; then
    build_only=yes
    shift
fi
flags="-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$root/build-sanitized" -DBUILD_DOS=OFF -DBUILD_WEB=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$root/build-sanitized" -j"$(nproc)"
[ -z "$build_only" ] || exit 0
cd "$root/build-sanitized"
ctest --output-on-failure -j"$(nproc)" "$@"
