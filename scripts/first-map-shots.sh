#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the pictures of docs/first-map.md from the real window: the guide's window test walks its
# steps with real clicks and writes the window at each, then terramold-cli renders the saved map.
# Run it after a build (./scripts/build.sh); look at the pictures before committing them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TERRAMOLD_BUILD_DIR:-$root/build}"
out="$root/docs/first-map"
mkdir -p "$out"
runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
TERRAMOLD_GUIDE_SHOTS="$out" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/terramold_shell_tests" --gtest_filter='FirstMapGuide.*'
cli="$build/game/Terramold/terramold-cli"
"$cli" render "$out/first.pmk" "$out/09-render.png" --fit --waypoints --size 640x360
rm -f "$out/first.pmk"
echo "pictures in $out"
