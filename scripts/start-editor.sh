#!/usr/bin/env bash
# Builds Terramold and starts the editor on the demo game folder that the build lays out, with a
# demo map open (or the map named on the command line).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
build="${TERRAMOLD_BUILD_DIR:-$root/build}"
game="$build/game"
if [ $# -eq 0 ]; then
  set -- "$game/Maps/jungle.pmk"
fi
exec "$game/Terramold/terramold" "$@"
