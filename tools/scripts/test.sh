#!/usr/bin/env bash
# Builds everything and runs every test: unit, end-to-end, DOSBox and a short fuzz run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/build.sh"
cd "$here/../../build"
ctest --output-on-failure -j"$(nproc)" "$@"
