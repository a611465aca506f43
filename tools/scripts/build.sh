#!/usr/bin/env bash
# build.sh [TARGET...]
# Configures and builds into build/: everything (host programs, DOS
# programs, tools, tests), or only the targets named (run.sh: the launcher
# and the module). The host programs land in build/out. Prints one progress
# line; the compiler's output goes to build/build.log, and on a failure its
# errors to the terminal.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
log=$build/build.log
mkdir -p "$build"
targets=()
for t in "$@"; do targets+=(--target "$t"); done

failed() {
    [ -t 1 ] && printf '\n'
    grep -E -m 20 -A 4 'error|Error' "$log" || tail -n 40 "$log"
    echo "build.sh: $1 failed (whole log: $log)"
    exit 1
}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log" 2>&1 || failed "configuring"
# make's "[ 42%]" per step: in a terminal one line that counts up, elsewhere one line at the end.
set +e
cmake --build "$build" -j"$(nproc)" "${targets[@]}" 2>&1 | tee -a "$log" |
    { shown=; while IFS= read -r line; do
        case $line in "["*"%]"*) percent=${line#[}; percent=${percent%%%]*}; percent=${percent// /} ;; *) continue ;; esac
        if [ -t 1 ] && [ "$percent" != "$shown" ]; then printf '\rbuilding: %s%%' "$percent"; shown=$percent; fi
      done; }
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || failed "building"
[ -t 1 ] && printf '\r'
echo "built into build/ (log: build/build.log)"
