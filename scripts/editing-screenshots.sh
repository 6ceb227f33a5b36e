#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws a small map in the real editor, as a map author would, under a virtual X display, and
# keeps a screenshot of each step in docs/editing/: drawing, selecting, dragging, dividing; then
# opens the demo map fortress for docs/editor.png, the README's picture of the whole window.
# Needs a build (scripts/build.sh), xvfb-run, xdotool and imagemagick's import.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TERRAMOLD_BUILD_DIR:-$root/build}"
out="${1:-$root/docs/editing}"
mkdir -p "$out"

if [ -z "${TERRAMOLD_SHOTS_INNER:-}" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  # A copy of the game folder: the editor writes its settings and undo file beside itself.
  cp -r "$build/game" "$work/game"
  TERRAMOLD_SHOTS_INNER="$work" exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$out"
fi

work="$TERRAMOLD_SHOTS_INNER"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
"$work/game/Terramold/terramold" >"$work/editor.log" 2>&1 &
editor=$!
trap 'kill $editor 2>/dev/null || true' EXIT

win="$(xdotool search --sync --onlyvisible --name "Korvan Terramold" | head -n 1)"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y of the window
view_x=$((X + 320))  # map (0, 0) with the camera at the origin
view_y=$((Y + 24 + 240))

pause() { sleep 0.3; }
at() { xdotool mousemove $((view_x + $1)) $((view_y + $2)); pause; }
click() { at "$1" "$2"; xdotool click 1; pause; }
ctrl_click() { at "$1" "$2"; xdotool keydown ctrl click 1 keyup ctrl; pause; }
shift_right_click() { at "$1" "$2"; xdotool keydown shift click 3 keyup shift; pause; }
shot() { import -window root -crop "819x556+$X+$Y" +repage "$out/$1"; }
polygon() { ctrl_click "$1" "$2"; click "$3" "$4"; click "$5" "$6"; }

# The ground: two triangles sharing an edge (the second snaps onto the first's corners).
polygon -250 100 0 80 -240 220
polygon 0 80 250 110 -240 220
# A platform, caught while its third corner still follows the cursor.
ctrl_click -100 -80
click 120 -60
at -60 -10
at -90 -20
shot 01-drawing.png
click -90 -20

click 0 -55
shot 02-selected.png

# Shift + drag moves the selected platform; caught while the button is held.
at 0 -55
xdotool keydown shift mousedown 1
pause
for step in 1 2 3 4 5 6; do at $((step * 10)) $((-55 - step * 8)); done
shot 03-dragging.png
xdotool mouseup 1 keyup shift
pause

# Shift + right on the ground's top edge divides it there; wireframe shows the cut.
click -200 150
shift_right_click -125 90
xdotool mousemove $((X + 236 + 52)) $((Y + 24 + 480 + 13)) click 1
pause
shot 04-divided.png

# The README's picture: the demo map fortress open in a new editor.
kill "$editor" 2>/dev/null || true
wait "$editor" 2>/dev/null || true
"$work/game/Terramold/terramold" "$work/game/Maps/fortress.pmk" >>"$work/editor.log" 2>&1 &
editor=$!
win="$(xdotool search --sync --onlyvisible --name "fortress" | head -n 1)"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 900)) $((Y + 600))  # off the window: no hover marks in the picture
pause
import -window root -crop "819x556+$X+$Y" +repage "$out/../editor.png"

echo "Screenshots in $out and $out/../editor.png"
