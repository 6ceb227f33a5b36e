#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Terramold and starts the editor on the demo game folder that the build lays out, with a
# demo map open (or the map named on the command line).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Only what the window needs: the tests and benchmarks are built by the tests command.
"$root/scripts/build.sh" terramold terramold-cli terramold-game-art
build="${TERRAMOLD_BUILD_DIR:-$root/build}"
game="$build/game"
if [ $# -eq 0 ]; then
  set -- "$game/Maps/jungle.pmk"
fi
exec "$game/Terramold/terramold" "$@"
