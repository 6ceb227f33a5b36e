#!/usr/bin/env bash
# Builds Terramold and starts it on the demo game folder that the build lays out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
build="${TERRAMOLD_BUILD_DIR:-$root/build}"

program="$build/game/Terramold"
if [ -x "$program/terramold" ]; then
  exec "$program/terramold" "$@"
fi
# The editor window is not built yet: the command-line tool stands in.
exec "$program/terramold-cli" --help
