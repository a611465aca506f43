#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the intro in a window.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/install-deps.sh"
"$here/build.sh"
cd "$here/../../build/out"
exec ./launcher
