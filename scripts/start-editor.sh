#!/usr/bin/env bash
# Builds Terramold and starts it on the demo game folder that the build lays out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="${TERRAMOLD_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel

program="$build/game/Terramold"
if [ -x "$program/terramold" ]; then
  exec "$program/terramold" "$@"
fi
# The editor window is not built yet: the command-line tool stands in.
exec "$program/terramold-cli" --help
