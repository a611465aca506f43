#!/usr/bin/env bash
# serve.sh [PORT] [FOLDER]
# Serves the web page (build/web by default) on the loopback only, at
# http://127.0.0.1:PORT/ (8000 unless told; 0 picks a free port, named on
# the first line). Python's own file server; Ctrl+C stops it. Record mode:
# http://127.0.0.1:PORT/?mode=record
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
port=${1:-8000}
folder=${2:-$root/build/web}
if [ ! -f "$folder/index.html" ]; then
    echo "serve.sh: no page in $folder (tools/scripts/build.sh makes it where emscripten is installed)" >&2
    exit 1
fi
exec python3 -u -m http.server "$port" --bind 127.0.0.1 --directory "$folder"
