#!/usr/bin/env bash
# test.sh [--format] [--fuzz] [--sanitized] [--tests] [--fuzz-seconds N] [CTEST OPTIONS...]
# Installs what the tests need where it is missing (install-deps.sh), builds
# what the chosen steps need and runs them, in this order:
#   --format     the C++ laid out as .clang-format says (format.sh --check)
#   --fuzz       the module loader under libFuzzer for 30 s (--fuzz-seconds N),
#                in build-fuzz/
#   --sanitized  the host tests under AddressSanitizer and UndefinedBehaviorSanitizer,
#                in build-sanitized/ (its log: build-sanitized.log)
#   --tests      the tests of the normal build with CTest, in build/: unit and
#                end-to-end tests, the DOSBox runs (label dos), the web page in
#                the browsers (label web) and the release's files (label release)
# With no arguments, all four. CTEST OPTIONS (-L dos, -R recorder, -E window,
# ...) select tests and then run only the tests step, unless steps are named;
# they apply to the sanitized step too. A selection that matches no test fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

usage() {
    sed -n '2,17s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

format= fuzz= sanitized= tests= fuzz_seconds=30
selection=()
while [ $# -gt 0 ]; do
    case $1 in
    --format) format=yes ;;
    --fuzz) fuzz=yes ;;
    --sanitized) sanitized=yes ;;
    --tests) tests=yes ;;
    --fuzz-seconds)
        [ $# -ge 2 ] || usage
        fuzz_seconds=$2
        shift ;;
    -h | --help) usage ;;
    *) selection+=("$1") ;;
    esac
    shift
done
if [ -z "$format$fuzz$sanitized$tests" ]; then
    tests=yes
    if [ ${#selection[@]} -eq 0 ]; then format=yes fuzz=yes sanitized=yes; fi
fi

"$here/install-deps.sh"

# Fails with one line when the selection names no test of the build in $1.
check_selection() {
    [ ${#selection[@]} -gt 0 ] || return 0
    local count
    count=$(cd "$1" && ctest -N "${selection[@]}" | sed -n 's/^Total Tests: *//p')
    if [ "${count:-0}" -eq 0 ]; then
        echo "test.sh: no test in $(basename "$1")/ matches: ${selection[*]}" >&2
        exit 1
    fi
}

if [ -n "$format" ]; then
    "$here/format.sh" --check
    echo "format: every file as .clang-format says"
fi

if [ -n "$fuzz" ]; then
    if command -v clang++ >/dev/null; then
        "$root/tools/fuzz/run_loader_fuzz.sh" "$fuzz_seconds"
    else
        echo "loader fuzz: left out, clang++ is not installed"
    fi
fi

if [ -n "$sanitized" ]; then
    log=$root/build-sanitized.log
    "$here/test-sanitized.sh" --build-only >"$log" 2>&1 || {
        tail -n 60 "$log"
        echo "sanitized host tests: the build failed (whole log: build-sanitized.log)"
        exit 1
    }
    check_selection "$root/build-sanitized"
    "$here/test-sanitized.sh" "${selection[@]}" >>"$log" 2>&1 || {
        tail -n 60 "$log"
        echo "sanitized host tests: failed (whole log: build-sanitized.log)"
        exit 1
    }
    echo "sanitized host tests: $(grep -E 'tests passed' "$log" | tail -n 1)"
fi

if [ -n "$tests" ]; then
    "$here/build.sh"
    check_selection "$root/build"
    cd "$root/build"
    ctest --output-on-failure --no-tests=error -j"$(nproc)" "${selection[@]}"
fi
