#!/usr/bin/env bash
# Sets up what building and running need, builds the launcher and the
# recorder (and with them the DOS programs), and runs the intro in a
# window. Options go to the launcher (launcher --help).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/install-deps.sh" --run
"$here/build.sh" launcher recorder intro_song dos_module
cd "$here/../../build/out"
exec ./launcher "$@"
