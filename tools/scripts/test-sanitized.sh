#!/usr/bin/env bash
# Builds the host programs and tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitized/ and runs the tests there.
# (The programs are built without RTTI, so UBSan's vptr check cannot work.)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
flags="-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$root/build-sanitized" -DBUILD_DOS=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$root/build-sanitized" -j"$(nproc)"
cd "$root/build-sanitized"
# The window's graphics libraries leave allocations behind at exit, from
# modules already unloaded, which the leak checker cannot attribute.
ctest --output-on-failure -j"$(nproc)" -E '^launcher_window$' "$@"
ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -R '^launcher_window$'
