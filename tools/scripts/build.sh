#!/usr/bin/env bash
# Configures and builds everything (host programs, DOS programs, tools, tests)
# into build/; the host programs land in build/out.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)"
