#!/usr/bin/env bash
# Builds everything and runs every test: a short fuzz run of the module
# loader, the host tests under the address and undefined-behaviour
# sanitizers, then all tests (unit, end-to-end and DOSBox) of the normal build.
# Options are passed on to that last ctest (for example -L dos).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
"$here/build.sh"
if command -v clang++ >/dev/null; then
    "$root/tools/fuzz/run_loader_fuzz.sh" 30 2>&1 | tail -n 3
else
    echo "clang++ not found: the loader's fuzz run is left out"
fi
"$here/test-sanitized.sh" >"$root/build-sanitized.log" 2>&1 || {
    tail -n 60 "$root/build-sanitized.log"
    echo "the sanitized tests failed (whole log: build-sanitized.log)"
    exit 1
}
echo "sanitized host tests: $(grep -E 'tests passed' "$root/build-sanitized.log" | head -n 1)"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)" "$@"
