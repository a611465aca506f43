#!/usr/bin/env bash
# run_loader_fuzz.sh [-j WORKERS] [-m FREE_KB] [-c CORPUS] [SECONDS]
# Fuzzes the module loader for SECONDS (default 30) from the committed seeds
# and regression inputs, built with clang, libFuzzer and the address and
# undefined-behaviour sanitizers in a folder of its own (FUZZ_BUILD_DIR,
# default build-fuzz).
#
#   -j WORKERS  fuzzing processes side by side (default 1)
#   -m FREE_KB  DOS offers the loader only this much memory (0 to 640), so
#               that its not-enough-memory paths run (default: all of it)
#   -c CORPUS   work in this corpus folder and keep it (made from the seeds
#               when missing); by default a temporary copy of the seeds
#
# Prints one line: inputs run, the loader's edges covered by the corpus
# before and after, and the findings. libFuzzer's own output is in
# $FUZZ_BUILD_DIR/loader_fuzz.log. Exits 1 on a finding; the input that
# caused it is left in $FUZZ_BUILD_DIR/findings/ and belongs, named for what
# it broke, in tests/fuzz/regressions/ (see the README there).
set -euo pipefail

usage() {
    sed -n '2,20s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

workers=1
free_kb=
corpus=
while getopts j:m:c:h option; do
    case $option in
    j) workers=$OPTARG ;;
    m) free_kb=$OPTARG ;;
    c) corpus=$OPTARG ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))
seconds=${1:-30}
[[ $workers =~ ^[1-9][0-9]*$ ]] || usage
[[ $seconds =~ ^[1-9][0-9]*$ ]] || usage
[ -z "$free_kb" ] || [[ $free_kb =~ ^[0-9]+$ && $free_kb -le 640 ]] || usage

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
log=$build/loader_fuzz.log

cmake -S "$root/tools/fuzz/loader" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target loader_fuzz >/dev/null

# The fuzzer adds what it finds to its corpus: never to the committed seeds.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
[ -n "$corpus" ] || corpus=$scratch/corpus
mkdir -p "$corpus" "$build/findings"
if [ -z "$(ls -A "$corpus")" ]; then
    cp "$root"/tests/fuzz/corpus/* "$corpus/"
    [ ! -d "$root/tests/fuzz/regressions" ] ||
        find "$root/tests/fuzz/regressions" -type f ! -name '.*' ! -name '*.md' -exec cp {} "$corpus/" \;
fi
[ -z "$free_kb" ] || export LOADER_FUZZ_FREE_KB=$free_kb

# The most the loader ever reads: the header, 256 patterns of 8 channels and
# 31 samples of 65535 words.
max_len=$((1084 + 256 * 8 * 256 + 31 * 131070))
flags=(-max_len=$max_len -len_control=0 -timeout=30 -rss_limit_mb=4096)

# Edges of the loader the corpus covers, from one pass over it (which stops
# at an input that breaks a rule; the fuzzing itself reports that one).
coverage() {
    { "$build/loader_fuzz" "${flags[@]}" -runs=0 -artifact_prefix="$scratch/" "$corpus" 2>&1 || true; } |
        sed -n 's/.*INITED cov: \([0-9]*\).*/\1/p' | tail -n 1
}
edges=$({ "$build/loader_fuzz" -runs=0 -artifact_prefix="$scratch/" "$scratch" 2>&1 || true; } |
    sed -n 's/.*Loaded 1 modules *(\([0-9]*\) inline.*/\1/p')
before=$(coverage)

findings_before=$(ls "$build/findings" | wc -l)
status=0
if [ "$workers" -eq 1 ]; then
    "$build/loader_fuzz" "${flags[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/findings/" "$corpus" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
else
    "$build/loader_fuzz" "${flags[@]}" -fork="$workers" -max_total_time="$seconds" \
        -artifact_prefix="$build/findings/" "$corpus" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$log" | tail -n 1)
fi
after=$(coverage)
new_findings=$(($(ls "$build/findings" | wc -l) - findings_before))

memory="all DOS memory"
[ -z "$free_kb" ] || memory="$free_kb KB of DOS memory"
plural=s
[ "$workers" -eq 1 ] && plural=
if [ "$status" -eq 0 ] && [ "$new_findings" -eq 0 ]; then
    result="no findings"
else
    result="$new_findings finding(s) in $build/findings/, status $status (log: $log)"
fi
echo "loader fuzz: ${runs:-0} inputs run in $seconds s on $workers worker$plural with $memory," \
    "corpus covers ${before:-?} -> ${after:-?} of ${edges:-?} edges, $result"
[ "$status" -eq 0 ] && [ "$new_findings" -eq 0 ]
