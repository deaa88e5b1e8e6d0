#!/usr/bin/env bash
# Builds the engine and runs it on the bundled example project (SQLite).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORIX_BUILD_DIR:-$root/build}
project=${1:-$root/examples/contacts}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j2 --target quorix

# The engine reads the folder it was started from: a link to it lives in the project folder.
ln -sfn "$build/bin/quorix" "$project/quorix"
exec "$project/quorix"
