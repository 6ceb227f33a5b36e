#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build under wine, as a Windows user gets it: the zip unpacked into a fresh folder,
# a fresh wine prefix. The core and view tests, the command-line tests with every command on names of
# spaces and any letters, the same bytes as the Linux build for every file both write, render's
# exit statuses, and the editor itself on a virtual display: a triangle drawn with the mouse,
# saved with Ctrl+S, read back by the Linux command line.
# Usage: run_wine_tests.sh LINUX_BUILD WINDOWS_BUILD
# (WINDOWS_BUILD made by scripts/build-windows.sh --tests, LINUX_BUILD by scripts/build.sh.)
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
linux="$(cd "$1" && pwd)"
windows="$(cd "$2" && pwd)"
work="$windows/wine-tests"
rm -rf "$work"
mkdir -p "$work"
# The letters of the command line reach wine, and wine's file names, as UTF-8.
export LC_ALL=C.UTF-8
source "$root/scripts/windows-wine-env.sh" "$work/prefix"
cleanup() {
  wineserver -k >/dev/null 2>&1
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
}
trap cleanup EXIT

failed=()
section() { echo "== $*"; }
result() {  # result NAME STATUS
  if [ "$2" = 0 ]; then echo "   passed: $1"; else echo "   FAILED: $1"; failed+=("$1"); fi
}

zip=("$windows"/Terramold-*-windows-x64.zip)
if [ ! -f "${zip[0]}" ]; then
  echo "no zip in $windows: run scripts/build-windows.sh --tests first" >&2
  exit 1
fi
(cd "$work" && cmake -E tar xf "${zip[0]}")
unpacked=("$work"/Terramold-*-windows-x64)
game="${unpacked[0]}"
program="$game/Terramold"
linux_cli="$linux/game/Terramold/terramold-cli"

section "the zip: programs that need no DLL beyond Windows' own, and what a user reads"
missing=0
for f in terramold.exe terramold-cli.exe terramold-cli-render.exe GFX; do
  [ -e "$program/$f" ] || { echo "   missing: Terramold/$f"; missing=1; }
done
for f in README.txt COPYING.txt THIRD-PARTY.txt THIRD-PARTY-LICENSES.txt LICENSES/Qt/LGPL-3.0-only.txt Maps/jungle.pmk; do
  [ -e "$game/$f" ] || { echo "   missing: $f"; missing=1; }
done
result "the zip holds the programs, the demo game, the readme and the licences" "$missing"
# Each program carries its icon, the version Explorer shows (the project's, as the zip is named)
# and its manifest: the resource types 14 (icon group), 16 (version) and 24 (manifest).
version="$(basename "$game")"
version="${version#Terramold-}"
version="${version%-windows-x64}"
ok=0
for exe in "$program"/*.exe; do
  types=" $(x86_64-w64-mingw32-objdump -p "$exe" | sed -n '/Resource Directory section/,$p' |
    sed -n 's/^[0-9a-f]*   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' | tr '\n' ' ')"
  for t in e 10 18; do
    [[ "$types" == *" $t "* ]] || { echo "   $(basename "$exe") lacks the resource of type 0x$t"; ok=1; }
  done
  for field in FileVersion ProductVersion; do
    [ "$(strings -el "$exe" | grep -A1 -x "$field" | tail -n 1)" = "$version" ] ||
      { echo "   $(basename "$exe"): $field is not $version"; ok=1; }
  done
done
result "each program has its icon, the version $version and its manifest" "$ok"
diff -rq "$linux/game-generated/Maps" "$game/Maps" >/dev/null &&
  diff -rq "$linux/game-generated/Textures" "$game/Textures" >/dev/null &&
  diff -rq "$linux/game-generated/Scenery-gfx" "$game/Scenery-gfx" >/dev/null &&
  diff -rq "$linux/game-generated/Terramold/GFX" "$program/GFX" >/dev/null
result "the demo game drawn by the Windows art generator is the Linux build's, byte for byte" $?

section "the core tests"
(cd "$work" && wine "$windows/tests/terramold_core_tests.exe" --gtest_brief=1 >core.log 2>&1)
status=$?
tail -n 3 "$work/core.log" | sed 's/^/   /'
[ "$status" = 0 ] || grep -E '^\[  FAILED' "$work/core.log" | sed 's/^/   /'
result "the core tests under wine" "$status"

section "the view tests: the software device's frames against the golden pictures, textures, font"
# Without a display wine has no OpenGL: the software device alone, and the fallback to it. (Wine
# passes no QT_ variable on, so this is Qt's windows platform, as a user has it.)
(cd "$work" && wine "$windows/tests/terramold_view_tests.exe" --gtest_brief=1 >view.log 2>&1)
status=$?
tail -n 3 "$work/view.log" | sed 's/^/   /'
[ "$status" = 0 ] || grep -E '^\[  FAILED' "$work/view.log" | sed 's/^/   /'
result "the view tests under wine" "$status"

section "the command-line tests"
# The tests find the game beside the program they are given: a runner beside the .exe.
cat >"$program/terramold-cli" <<EOF
#!/usr/bin/env bash
exec wine "$program/terramold-cli.exe" "\$@"
EOF
chmod +x "$program/terramold-cli"
TERRAMOLD_LARGEST_MAP_WRITER="$linux/bench/bench_compile" \
  bash "$root/tests/cli/run_cli_tests.sh" "$program/terramold-cli" "$work/cli" windows >"$work/cli.log" 2>&1
status=$?
grep -E '^FAIL|passed, ' "$work/cli.log" | sed 's/^/   /'
result "the command-line tests under wine" "$status"

section "the same bytes as the Linux build"
same="$work/same"
mkdir -p "$same/linux" "$same/windows"
maps=("$game"/Maps/*)
if [ -x "$linux/bench/bench_compile" ]; then
  "$linux/bench/bench_compile" --write-maps "$same/shapes" >/dev/null 2>&1 && maps+=("$same/shapes"/*.pmk)
fi
# Each command on each map with each build; text output and files alike. (The texture font's
# glyphs, drawn with the system's "MS Sans Serif", are left out: the systems' fonts differ.)
run_both() {  # run_both NAME ARGS... (OUT stands for the output file)
  local name="$1"
  shift
  local out_l="$same/linux/$name" out_w="$same/windows/$name"
  "$linux_cli" "${@//OUT/$out_l}" >"$out_l.stdout" 2>"$same/$name.linux-stderr"
  echo "$?" >"$out_l.status"
  wine "$program/terramold-cli.exe" "${@//OUT/$out_w}" >"$out_w.stdout" 2>"$same/$name.windows-stderr"
  echo "$?" >"$out_w.status"
}
for map in "${maps[@]}"; do
  base="$(basename "$map")"
  base="${base%.*}"
  run_both "$base-info" info "$map" --game-dir "$game"
  run_both "$base-json" info "$map" --json --game-dir "$game"
  run_both "$base-validate" validate "$map" --game-dir "$game"
  run_both "$base-convert.pmk" convert "$map" OUT --random-id 7 --game-dir "$game"
  run_both "$base-convert.pmp" convert "$map" OUT --random-id 7 --game-dir "$game"
  run_both "$base-compile.pmk" compile "$map" OUT --random-id 7 --camera 10 -20 --game-dir "$game"
  run_both "$base-view.png" render "$map" OUT --game-dir "$game"
  run_both "$base-fit.png" render "$map" OUT --fit --waypoints --size 800x600 --game-dir "$game"
  run_both "$base-grid.png" render "$map" OUT --grid 2 --wireframe --zoom 0.5 --game-dir "$game"
done
run_both "new.pmk" new OUT --random-id 42
run_both "reference.pmk" compile "$game/Maps/jungle.pmk" OUT --reference --random-id 7 --game-dir "$game"
differ=0
compared=0
for f in "$same/linux"/*; do
  compared=$((compared + 1))
  if ! cmp -s "$f" "$same/windows/$(basename "$f")"; then
    echo "   differs: $(basename "$f")"
    what="$(basename "$f")"
    what="${what%.status}"
    sed 's/^/     stderr: /' "$same/${what%.stdout}.windows-stderr" 2>/dev/null
    differ=1
  fi
done
echo "   $compared outputs compared"
result "every file and every text written equals the Linux build's" "$differ"

section "render's exit status and output as on Linux"
# The status the Linux command gives for the same words, and a picture exactly when it succeeds.
render_status() {  # render_status ARGS...
  local want got
  (cd "$work" && "$linux_cli" render "$@" >/dev/null 2>&1)
  want=$?
  rm -f "$work/x.png"
  (cd "$work" && wine "$program/terramold-cli.exe" render "$@" >/dev/null 2>&1)
  got=$?
  [ "$got" = "$want" ] || echo "   render $*: exit $got, on Linux $want"
  [ "$got" = "$want" ]
}
ok=0
render_status "$game/Maps/caves.pmk" "$work/caves é.png" --game-dir "$game" || ok=1
render_status "$game/Maps/caves.pmk" || ok=1
render_status "$game/Maps/caves.pmk" x.png --zoom 99 || ok=1
render_status "$work/nowhere é.pmk" x.png || ok=1
render_status "$game/Maps/caves.pmk" "$work/no folder/x.png" --game-dir "$game" || ok=1
render_status "$game/Maps/caves.pmk" x.txt || ok=1
render_status --help || ok=1
[ -s "$work/caves é.png" ] || ok=1
# Started through PATH, it still finds its own folder (and so the game beside it).
(cd "$work" && WINEPATH="$program" wine terramold-cli.exe render "$game/Maps/caves.pmk" path.png \
  >/dev/null 2>"$work/path.err")
[ $? = 0 ] && [ -s "$work/path.png" ] && ! grep -q "Cannot load texture" "$work/path.err" || ok=1
result "render's exit statuses are Linux's, and it finds its game when started through PATH" "$ok"

section "a display for the OpenGL device and the editor"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  result "the display (Xvfb and xdotool are missing: scripts/install-deps.sh --windows)" 1
else
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 400); do [ -s "$work/display" ] && break; sleep 0.025; done
  export DISPLAY=":$(head -n 1 "$work/display")"
  # Wine's desktop of this prefix was made without a display by the commands above: a new one.
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1

  section "the view tests on the display: the OpenGL device (wine's, over the display's Mesa)"
  (cd "$work" && wine "$windows/tests/terramold_view_tests.exe" >view-gl.log 2>&1)
  status=$?
  grep -E '^\[  (PASSED|SKIPPED|FAILED) +\] [0-9]+ test' "$work/view-gl.log" | sed 's/^/   /'
  [ "$status" = 0 ] || grep -E '^\[  FAILED  \] [A-Z]' "$work/view-gl.log" | sed 's/^/   /'
  # The OpenGL device drew, and its frames are the software device's, pixel for pixel.
  for t in GLDevice.DrawsTheSameFramesAsTheSoftwareDevice \
    RenderOnOpenGL.DemoMapsLookTheSameAsOnTheSoftwareDevice; do
    grep -q "^\[       OK \] $t " "$work/view-gl.log" || { echo "   $t did not run"; status=1; }
  done
  result "the view tests under wine on the display, the OpenGL device's among them" "$status"

  section "the editor on a display: draw, save, read back"
  map="$game/Maps/fortress.pmk"
  before="$("$linux_cli" info "$map" --json | sed -n 's/.*"polygons": \([0-9]*\).*/\1/p')"
  (cd "$work" && wine "$program/terramold.exe" "$map" >"$work/editor.log" 2>&1) &
  editor=$!
  window=""
  for _ in $(seq 600); do
    window="$(xdotool search --name 'Korvan Terramold.*fortress' 2>/dev/null | head -n 1)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  ok=1
  if [ -n "$window" ]; then
    # Ctrl + click, then two clicks: a triangle in the sky above the fortress.
    xdotool mousemove --window "$window" 120 80 keydown ctrl click 1 keyup ctrl
    xdotool mousemove --window "$window" 220 80 click 1
    xdotool mousemove --window "$window" 170 150 click 1
    for _ in $(seq 100); do
      xdotool getwindowname "$window" | grep -q '\*' && break
      sleep 0.1
    done
    # Unsaved work is kept against a crash in the user's local application data.
    recovered=""
    for _ in $(seq 150); do
      recovered="$(ls "$WINEPREFIX"/drive_c/users/*/AppData/Local/Terramold/recovery/*.recovery 2>/dev/null | head -n 1)"
      [ -n "$recovered" ] && break
      sleep 0.1
    done
    [ -n "$recovered" ] || echo "   no recovery copy of the unsaved map in %LOCALAPPDATA%\\Terramold\\recovery"
    sum="$(md5sum <"$map")"
    xdotool key --window "$window" ctrl+s 2>/dev/null
    for _ in $(seq 200); do
      [ "$(md5sum <"$map")" != "$sum" ] && ! xdotool getwindowname "$window" | grep -q '\*' && break
      sleep 0.1
    done
    import -window root "$work/editor.png" 2>/dev/null
    # Closed as a user closes it (Alt+F4): the settings are written at the close.
    xdotool key --window "$window" alt+F4 2>/dev/null
    for _ in $(seq 200); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
    after="$("$linux_cli" info "$map" --json | sed -n 's/.*"polygons": \([0-9]*\).*/\1/p')"
    echo "   polygons before: $before, after the save: $after (screenshot: $work/editor.png)"
    local_data="$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Local/Terramold 2>/dev/null | head -n 1)"
    if [ -z "$recovered" ]; then
      :
    elif [ "$after" != "$((before + 1))" ]; then
      echo "   the saved map does not hold the triangle"
    elif ! "$linux_cli" validate "$map" --game-dir "$game" >"$work/validate.txt"; then
      sed 's/^/   /' "$work/validate.txt"
    elif kill -0 "$editor" 2>/dev/null; then
      echo "   the editor did not end at Alt+F4"
    elif [ ! -f "$program/terramold.ini" ]; then
      echo "   no settings beside the program, whose folder can be written"
    elif ! ls "$local_data"/backups/fortress-*/* >/dev/null 2>&1; then
      echo "   no backup of the map's old file in %LOCALAPPDATA%\\Terramold\\backups"
    elif [ -n "$(ls -A "$local_data/recovery" 2>/dev/null)" ]; then
      echo "   a recovery copy was left after a save and a clean close"
    else
      ok=0
    fi
  else
    echo "   the editor's window did not show:"
    sed 's/^/   /' "$work/editor.log"
  fi
  for _ in $(seq 100); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
  kill "$editor" 2>/dev/null
  result "terramold.exe draws a triangle, keeps a recovery copy and saves with Ctrl+S (a backup, in %LOCALAPPDATA%), closes with its settings beside it, and the Linux CLI reads the map back compiled" "$ok"
fi

echo
if [ ${#failed[@]} -eq 0 ]; then
  echo "wine tests: all passed"
else
  echo "wine tests: ${#failed[@]} failed: ${failed[*]}"
  exit 1
fi
