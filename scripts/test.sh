#!/usr/bin/env bash
# Builds Quorix and runs every test. The MariaDB tests run against the server named by
# QUORIX_TEST_MYSQL_* when set, otherwise against a private server started here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORIX_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j2

if [ -z "${QUORIX_TEST_MYSQL_PORT:-}" ]; then
  eval "$("$root/scripts/mariadb.sh" start "$build/mariadb")"
  trap '"$root/scripts/mariadb.sh" stop "$build/mariadb"' EXIT
fi

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$build/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cd "$build"
ctest --output-on-failure -j2
