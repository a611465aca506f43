#!/bin/sh
# Fuzzes the module loader for SECONDS (default 30) on the committed seed
# corpus. Builds with clang, libFuzzer and the address and undefined-behaviour
# sanitizers in a folder of its own (FUZZ_BUILD_DIR, default build-fuzz).
# Exits non-zero on a finding; the input that caused it is left in
# $FUZZ_BUILD_DIR/findings/ and belongs in tests/fuzz/regressions/.
set -eu
seconds=${1:-30}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}

cmake -S "$root/tools/fuzz/loader" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target loader_fuzz >/dev/null

# The fuzzer adds what it finds to its corpus: work on a copy, not on the committed seeds.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$build/findings"
cp "$root"/tests/fuzz/corpus/* "$work/corpus/"
[ -d "$root/tests/fuzz/regressions" ] && cp "$root"/tests/fuzz/regressions/* "$work/corpus/" 2>/dev/null || true

"$build/loader_fuzz" -max_total_time="$seconds" -max_len=70000 -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$build/findings/" "$work/corpus"
