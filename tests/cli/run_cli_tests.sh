#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# terramold-cli as a user runs it: exit codes, messages on stderr, files it writes.
# Usage: run_cli_tests.sh PATH_TO_TERRAMOLD_CLI WORK_DIR [posix|windows]
# With "windows" the program is the Windows build (PATH_TO_TERRAMOLD_CLI runs it, under wine):
# what only one system has (pipes and links on POSIX, device names on Windows) is tried on it.
set -uo pipefail
cli="$1"
work="$2"
system="${3:-posix}"
rm -rf "$work" && mkdir -p "$work/game/Terramold" "$work/game/Scenery-gfx" "$work/game/Textures"
cd "$work" || exit 1
export QT_QPA_PLATFORM=offscreen
passed=0
failed=0

check() {  # check NAME EXPECTED_STATUS COMMAND...
  local name="$1" want="$2"
  shift 2
  "$@" >out.txt 2>err.txt
  local got=$?
  if [ "$got" = "$want" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $name: exit $got, expected $want"
    sed 's/^/  stdout: /' out.txt
    sed 's/^/  stderr: /' err.txt
  fi
}

expect() {  # expect NAME CONDITION...
  local name="$1"
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $name"
    sed 's/^/  stdout: /' out.txt
    sed 's/^/  stderr: /' err.txt
  fi
}

grep_out() { grep -q -- "$1" out.txt; }
grep_err() { grep -q -- "$1" err.txt; }

check "help" 0 "$cli" --help
expect "help lists commands" grep_out "convert"
check "--version" 0 "$cli" --version
expect "it names the program and its version" grep_out "^terramold-cli [0-9][0-9.]*$"
if command -v ldd >/dev/null; then
  expect "the commands that draw nothing load no Qt library" bash -c "! ldd '$cli' | grep -q libQt"
fi
check "no command" 2 "$cli"
check "unknown command" 2 "$cli" frobnicate
for c in new info validate convert; do
  check "$c --help" 0 "$cli" $c --help
  expect "$c --help shows usage" grep_out "Usage: terramold-cli $c"
done
for c in new info validate convert compile render; do
  check "$c --help" 0 "$cli" $c --help
  expect "$c --help states the exit statuses once" test "$(grep -c "^Exit status" out.txt)" = 1
done

check "new" 0 "$cli" new empty.pmk --random-id 42
expect "new map is 5322 bytes" test "$(stat -c %s empty.pmk)" = 5322
check "new again, same id" 0 "$cli" new empty2.PMK --random-id 42
expect "same id gives the same bytes" cmp -s empty.pmk empty2.PMK
check "new with a bad id" 2 "$cli" new x.pmk --random-id 1000000
check "new without a file" 2 "$cli" new
check "new to a missing folder" 3 "$cli" new nowhere/x.pmk
expect "the error names the file" grep_err "nowhere/x.pmk"

cp empty.pmk locked.pmk && chmod 444 locked.pmk
check "new over a read-only map" 3 "$cli" new locked.pmk --random-id 7
expect "the read-only map is named and kept" bash -c 'grep -q "locked.pmk: the file is read-only" err.txt && cmp -s empty.pmk locked.pmk'
chmod 644 locked.pmk
check "info" 0 "$cli" info empty.pmk
expect "info shows the name" grep_out "New Korvan Map"
expect "info shows the division" grep_out "SectorsDivision: *300"
check "info --json" 0 "$cli" info empty.pmk --json
expect "json has the counts" grep_out '"polygons": 0'
expect "json has N" grep_out '"sectorHalfWidth": 25'
check "info on a missing file" 3 "$cli" info missing.pmk
expect "missing file named" grep_err "missing.pmk"
check "info on a text file" 2 "$cli" info notes.txt

cp empty.pmk weather.pmk && printf '\x09' | dd of=weather.pmk bs=1 seek=82 conv=notrunc 2>/dev/null
check "info on an unlisted weather" 0 "$cli" info weather.pmk --json
expect "the kept weather number is shown" grep_out '"weather": "unlisted (9)"'
check "validate clean" 0 "$cli" validate empty.pmk
head -c 300 empty.pmk > short.pmk
check "validate truncated" 3 "$cli" validate short.pmk
expect "truncation explained" grep_out "short.pmk: error: the file ends inside sector"
cp empty.pmk trailing.pmk && printf 'xx' >> trailing.pmk
check "validate trailing bytes" 1 "$cli" validate trailing.pmk
expect "trailing bytes are a warning" grep_out "warning: 2 bytes follow"

check "convert to pmp" 0 "$cli" convert empty.pmk OLD.PMP --random-id 5
expect "pmp record size" test "$(stat -c %s OLD.PMP)" = 502112
check "validate --help" 0 "$cli" validate --help
expect "its help says what changes the exit status" grep_out "notes alone keep it 0"
# An old map whose sector table is older than its polygons: the demo gallery, its table emptied.
cp "$(dirname "$cli")/../Maps/catalogue.pmp" stale.pmp
dd if=/dev/zero of=stale.pmp bs=1 seek=48544 count=386322 conv=notrunc status=none
check "validate an old map not yet compiled" 1 "$cli" validate stale.pmp
expect "its polygons, in no sector, are errors" grep_out "stale.pmp: error: Polygon 1 at (358.7, -603) is in no sector, so nothing collides with it in the game: the sector table is older than the polygon, which reaches sector (-13, -13) and 28 more"
# The same, its sector (2, -3) listing a polygon the map lacks: where on the map that sector is.
cp stale.pmp strange.pmp
printf '\347\003' | dd of=strange.pmp bs=1 seek=265222 conv=notrunc status=none
printf '\001' | dd of=strange.pmp bs=1 seek=265622 conv=notrunc status=none
check "validate a sector listing no polygon" 1 "$cli" validate strange.pmp
expect "its line says where the sector is" grep_out "strange.pmp: error: The sector table is out of date: sector (2, -3) at (94, -141) lists polygon 999"
check "validate --json of it" 1 "$cli" validate --json strange.pmp
expect "the sector's place and square" grep_out '"object": {"kind": "sector"}, "x": 94, "y": -141, "sector": {"x": 2, "y": -3, "left": 70.5, "top": -164.5, "right": 117.5, "bottom": -117.5}'
expect "a polygon's sector has its square too" grep_out '"sector": {"x": -13, "y": -13, "left": -634.5, "top": -634.5, "right": -587.5, "bottom": -587.5}'
check "the demo gallery validates" 0 "$cli" validate "$(dirname "$cli")/../Maps/catalogue.pmp"
expect "its one line is a note of what its old format keeps" bash -c 'test "$(wc -l <out.txt)" = 1 && grep -q "catalogue.pmp: note: 14 polygons reach sectors beyond the middle 31 x 31 that an old polymap file keeps" out.txt'
check "convert back" 0 "$cli" convert OLD.PMP again.pmk --random-id 42
check "info on the converted map" 0 "$cli" info again.pmk
expect "what the old format lacks takes the new-map values" grep_out "Name: *New Korvan Map"
expect "new-map jet" grep_out "Jet fuel: *Normal"
check "info on pmp" 0 "$cli" info OLD.PMP --game-dir "$work/game"
expect "legacy scenery catalogue" grep_out "Scenery list: *72"
expect "missing catalogue images reported" grep_err "72 scenery images"
# A game folder without the editor's own folder inside it still gives its scenery images.
mkdir -p bare/Scenery-gfx && cp "$(dirname "$cli")/../Scenery-gfx/"* bare/Scenery-gfx/
check "info with a bare game folder" 0 "$cli" info OLD.PMP --game-dir bare
expect "its catalogue images are found" bash -c '! grep -q "could not be loaded" err.txt'
check "convert keeps bytes pmk to pmk" 0 "$cli" convert empty.pmk copy.pmk --random-id 42
expect "pmk round trip" cmp -s empty.pmk copy.pmk
check "convert to an unknown format" 2 "$cli" convert empty.pmk out.txt
check "convert a damaged file" 3 "$cli" convert short.pmk out.pmk
expect "damaged file left nothing" test ! -e out.pmk
check "convert to a long legacy name" 2 "$cli" convert empty.pmk ABCDEFGHIJKLMNOPQ.PMP
expect "long legacy name message names the file" grep_err "ABCDEFGHIJKLMNOPQ.PMP: Map filename too long. Map not saved"
check "new with a long legacy name" 2 "$cli" new ABCDEFGHIJKLMNOPQ.pmp
expect "long legacy name from new names the file" grep_err "ABCDEFGHIJKLMNOPQ.pmp: Map filename too long"

# Compile Map from the command line, on the demo maps the build lays out.
game="$(cd "$(dirname "$cli")/.." && pwd)"
check "compile --help" 0 "$cli" compile --help
check "compile an empty map" 1 "$cli" compile empty.pmk out.pmk
expect "empty map message" grep_err "Put the polygon."
check "compile to the old format" 2 "$cli" compile empty.pmk out.pmp
for map in jungle caves fortress; do
  check "demo $map validates" 0 "$cli" validate "$game/Maps/$map.pmk"
  expect "its one-way links are notes naming the waypoints" grep_out "$map.pmk: note: Waypoint [0-9]* at (-*[0-9]*, -*[0-9]*) leads to waypoint"
  check "compile $map" 0 "$cli" compile "$game/Maps/$map.pmk" "$map-fast.pmk" --random-id 9
  expect "compile reports the division" grep_out "SectorsDivision"
done
check "compile the reference way" 0 "$cli" compile "$game/Maps/jungle.pmk" jungle-ref.pmk --reference --random-id 9
expect "fast and reference compiles give the same file" cmp -s jungle-fast.pmk jungle-ref.pmk
check "compiling again moves nothing" 0 "$cli" compile jungle-fast.pmk jungle-again.pmk --random-id 9
expect "second compile, same file" cmp -s jungle-fast.pmk jungle-again.pmk
check "old gallery reads" 0 "$cli" info "$game/Maps/catalogue.pmp"
expect "its catalogue images are all there" bash -c '! grep -q "could not be loaded" err.txt'

# Rendering a map into a picture.
png_size() {  # png_size FILE: width x height from the header
  local b
  b=($(od -An -tu1 -j16 -N8 "$1"))
  echo "$(( (b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3] ))x$(( (b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7] ))"
}
check "render --help" 0 "$cli" render --help
expect "render --help shows usage" grep_out "Usage: terramold-cli render"
check "render" 0 "$cli" render empty.pmk view.png --game-dir "$work/game"
expect "render writes a PNG" test "$(head -c 4 view.png | tail -c 3)" = "PNG"
expect "render is 640 x 480" test "$(png_size view.png)" = "640x480"
expect "missing icons are a warning naming the first one" grep_err "icons are incomplete: .*GFX[/\\]WAYPOINT.BMP is missing"
expect "missing texture as the editor says it" grep_err "Cannot load texture .*banana.bmp"
check "render a size, zoomed, wireframe, grid" 0 "$cli" render OLD.PMP small.png --size 64x32 \
  --zoom 0.5 --camera -10 20 --wireframe --grid 3 --game-dir "$work/game"
expect "render size" test "$(png_size small.png)" = "64x32"
check "render --fit" 0 "$cli" render empty.pmk fit.png --fit --waypoints --game-dir "$work/game"
expect "a map that fits shows its waypoints without a word" bash -c '! grep -q "waypoints" err.txt'
check "render --fit of a map too large for 100 %" 0 "$cli" render "$game/Maps/fortress.pmk" fit.png \
  --fit --waypoints --game-dir "$game"
expect "says the zoomed view draws no waypoints" grep_err "warning: the view is zoomed (--fit .*shows no waypoints"
# One number with --fit: a thumbnail in the map's shape, its longer side that number.
check "render a thumbnail" 0 "$cli" render "$game/Maps/fortress.pmk" thumb.png --fit --size 128 \
  --game-dir "$game"
# fortress is wide: as wide as asked, less high.
expect "a thumbnail takes the map's shape" grep -Eqx '128x([1-9][0-9]?|1[01][0-9]|12[0-7])' \
  <<<"$(png_size thumb.png)"
check "render a thumbnail of an empty map" 0 "$cli" render empty.pmk thumb.png --fit --size 64 \
  --game-dir "$work/game"
expect "an empty map's thumbnail has the view's shape" test "$(png_size thumb.png)" = "64x50"
check "render one number without --fit" 2 "$cli" render empty.pmk x.png --size 128
# As a file manager's thumbnailer sandbox runs it: no runtime folder, and the temporary folder is
# the one the picture goes to, which must hold nothing else afterwards. (A Linux desktop's
# thumbnailer; under wine, the temporary folder would hold wine's own.)
if [ "$system" = posix ]; then
  mkdir -p sandbox
  check "render with no runtime folder" 0 env -u XDG_RUNTIME_DIR TMPDIR="$work/sandbox" "$cli" \
    render --fit --size 64 --any-name --game-dir "$work/game" -- empty.pmk "$work/sandbox/thumbnail"
  expect "a render leaves nothing beside its picture" test "$(ls -A sandbox)" = thumbnail
  rm -f sandbox/thumbnail
  check "render with a runtime folder it cannot reach" 0 env XDG_RUNTIME_DIR="$work/not-there" \
    TMPDIR="$work/sandbox" "$cli" render --fit --size 64 --any-name --game-dir "$work/game" -- \
    empty.pmk "$work/sandbox/thumbnail"
  expect "nor with an unreachable runtime folder" test "$(ls -A sandbox)" = thumbnail
fi
check "render a bad size" 2 "$cli" render empty.pmk x.png --size 0x10
check "render a bad single size" 2 "$cli" render empty.pmk x.png --size 0 --fit
check "render a huge size" 2 "$cli" render empty.pmk x.png --size 9000x10
check "render a bad zoom" 2 "$cli" render empty.pmk x.png --zoom 11
check "render a bad grid" 2 "$cli" render empty.pmk x.png --grid 4
check "render a bad camera" 2 "$cli" render empty.pmk x.png --camera 1 nan
check "render fit with zoom" 2 "$cli" render empty.pmk x.png --fit --zoom 2
check "render without a picture" 2 "$cli" render empty.pmk
check "render a damaged map" 3 "$cli" render short.pmk x.png --game-dir "$work/game"
expect "damaged map explained" grep_err "short.pmk.*the file ends inside sector"
expect "damaged map left no picture" test ! -e x.png
check "render a missing map" 3 "$cli" render missing.pmk x.png
expect "missing map named" grep_err "missing.pmk"
check "render into a missing folder" 3 "$cli" render empty.pmk nowhere/x.png --game-dir "$work/game"
expect "the error names the picture" grep_err "nowhere/x.png"

# Special files and slips of the words: nothing is followed blindly, no map is lost.
if [ "$system" = posix ]; then
  mkfifo pipe.pmk
  check "validate a pipe" 3 timeout 10 "$cli" validate pipe.pmk
  expect "the pipe is refused at once" grep_out "pipe.pmk: error: is a pipe, not a file"
  check "info on a pipe" 3 timeout 10 "$cli" info pipe.pmk
  check "render over a pipe" 3 timeout 10 "$cli" render empty.pmk pipe.pmk --any-name --game-dir "$work/game"
  mkfifo pipe.png
  check "render into a pipe" 3 timeout 10 "$cli" render empty.pmk pipe.png --game-dir "$work/game"
  expect "the pipe is named and kept" bash -c 'grep -q "pipe.png: is a pipe" err.txt && test -p pipe.png'
  ln -s gone.pmk dangling.pmk
  check "new through a dangling link" 3 "$cli" new dangling.pmk
  expect "the dangling link is kept" bash -c 'grep -q "which names no file" err.txt && test -L dangling.pmk && test ! -e gone.pmk'
  cp empty.pmk self.pmk && ln -f self.pmk self-hard.pmk && ln -sf self.pmk self-link.pmk
  check "render a map onto itself" 2 "$cli" render self.pmk self.pmk --any-name
  expect "the map is kept" cmp -s empty.pmk self.pmk
  check "render onto a hard link of the map" 2 "$cli" render self.pmk self-hard.pmk --any-name
  check "convert a map onto itself" 2 "$cli" convert self.pmk self-link.pmk
  expect "the input is named" grep_err "self-link.pmk: is the input file"
  expect "the map is kept after both" cmp -s empty.pmk self.pmk
else
  # Windows opens these names as devices in every folder, whatever their case and extension.
  check "validate a device" 3 timeout 10 "$cli" validate CON.pmk
  expect "the device is refused at once" grep_out "CON.pmk: error: is a device, not a file"
  check "info on a device" 3 timeout 10 "$cli" info nul.pmk
  expect "it is named" grep_err "nul.pmk: is a device, not a file"
  check "render into a device" 3 timeout 10 "$cli" render empty.pmk COM1.png --game-dir "$work/game"
  expect "the device is named" grep_err "COM1.png: is a device, not a file"
  check "new over a device" 3 timeout 10 "$cli" new Lpt1.pmk
  cp empty.pmk self.pmk
  check "render a map onto itself" 2 "$cli" render self.pmk self.pmk --any-name
  check "convert a map onto itself, named in another case" 2 "$cli" convert self.pmk SELF.PMK
  expect "the input is named" grep_err "SELF.PMK: is the input file"
  expect "the map is kept after both" cmp -s empty.pmk self.pmk
fi
mkdir folder.pmk
check "info on a folder" 3 "$cli" info folder.pmk
expect "the folder is named" grep_err "folder.pmk: is a folder, not a file"
check "new over a folder" 3 "$cli" new folder.pmk
expect "the folder is kept" test -d folder.pmk
cp "$game/Maps/jungle.pmk" jungle-self.pmk
check "compile a map onto itself" 2 "$cli" compile jungle-self.pmk ./jungle-self.pmk
expect "the compiled map is kept" cmp -s "$game/Maps/jungle.pmk" jungle-self.pmk
check "render to a name that is no picture" 2 "$cli" render empty.pmk view.pmk --game-dir "$work/game"
expect "no picture was written" test ! -e view.pmk
check "render to any name when told" 0 "$cli" render empty.pmk view.image --any-name --game-dir "$work/game"
check "render to an upper-case picture name" 0 "$cli" render empty.pmk VIEW.PNG --game-dir "$work/game"
check "a map named like an option" 0 "$cli" new --random-id 42 -- --help.pmk
expect "it is written" cmp -s empty.pmk ./--help.pmk
check "info on it" 0 "$cli" info -- --help.pmk

# Names with spaces and letters of any script, in every command, give the same bytes as plain ones.
folder="Карты и é"
mkdir -p "$folder"
named="$folder/Équipe 1 カ.pmk"
check "new under a name of letters" 0 "$cli" new "$named" --random-id 42
expect "the same map as under a plain name" cmp -s empty.pmk "$named"
check "info of it" 0 "$cli" info "$named"
expect "info shows its map" grep_out "New Korvan Map"
check "validate it" 0 "$cli" validate "$named"
check "convert it" 0 "$cli" convert "$named" "$folder/Ancien é.pmp" --random-id 5
expect "the same old map" cmp -s OLD.PMP "$folder/Ancien é.pmp"
check "compile into it" 0 "$cli" compile "$game/Maps/jungle.pmk" "$folder/Джунгли.pmk" --random-id 9
expect "the same compiled map" cmp -s jungle-fast.pmk "$folder/Джунгли.pmk"
cp -r "$work/game" "Игра é"
check "render it from a game folder of letters" 0 "$cli" render "$named" "$folder/вид é.png" \
  --game-dir "Игра é"
expect "the same picture" cmp -s view.png "$folder/вид é.png"
check "a missing name of letters" 3 "$cli" info "$folder/нет é.pmk"
expect "is named as given" grep_err "$folder/нет é.pmk"

# Output for scripts: problems as JSON with stable kinds and their places, several files and
# patterns in one call, standard input and output, --quiet, --option=value, help CMD, distinct
# exit statuses, a failed write to standard output, and what the commands say.
check "validate --json" 1 "$cli" validate --json stale.pmp
expect "a problem has its kind, severity, object, place, sector and message" grep_out \
  '"kind": "polygon-in-no-sector", "severity": "error", "object": {"kind": "polygon", "number": 1}, "x": 358.666656, "y": -603, "sector": {"x": -13, "y": -13, "left": -634.5, "top": -634.5, "right": -587.5, "bottom": -587.5}, "message": "Polygon 1 at (358.7, -603) is in no sector'
expect "and the file its counts" grep_out '^{"file": "stale.pmp", "readable": true, "errors": 10, "warnings": 0, "notes": 1, "problems": \['
check "validate --json of a file that cannot be read" 3 "$cli" validate --json short.pmk
expect "says it is not readable and why" grep_out '^{"file": "short.pmk", "readable": false, "error": "the file ends inside sector'
check "validate the text lines" 1 "$cli" validate stale.pmp
expect "each line says where its object is" grep_out "stale.pmp: error: Polygon 1 at (358.7, -603) is in no sector"
check "validate several files, the gravest status" 3 "$cli" validate "$game/Maps/jungle.pmk" short.pmk
expect "every file has its lines" bash -c 'grep -q "^.*jungle.pmk: note:" out.txt && grep -q "^short.pmk: error:" out.txt'
check "validate a pattern the shell left alone" 0 "$cli" validate "$game/Maps/*.PMK"
expect "it stands for the files it matches, in order" bash -c 'test "$(grep -o "Maps/[a-z]*.pmk" out.txt | uniq | tr "\n" " ")" = "Maps/caves.pmk Maps/fortress.pmk Maps/jungle.pmk "'
check "a pattern that matches nothing" 2 "$cli" validate "nothing-*.pmk"
expect "is said" grep_err "nothing-\*.pmk: no file matches"
check "a pattern in a folder that is none" 2 "$cli" validate "empty.pmk/*.pmk"
expect "says so, not that nothing matches" grep_err "empty.pmk/\*.pmk: empty.pmk is not a folder"
check "info on two files" 0 "$cli" info empty.pmk "$game/Maps/jungle.pmk"
expect "each begins with its file" test "$(grep -c '^File:' out.txt)" = 2
check "info --json on two files" 0 "$cli" info --json empty.pmk "$game/Maps/jungle.pmk"
expect "one object a line, each naming its file" test "$(grep -c '^{"file": ' out.txt)" = 2
# A compiled demo map has these counts, as the art generator builds it.
check "info --json on the demo jungle" 0 "$cli" info --json "$game/Maps/jungle.pmk"
expect "its counts are the known ones" grep_out '"polygons": 84, "sceneries": 33, "sceneryList": 30, "colliders": 6, "spawns": 12, "waypoints": 19, "sectorsDivision": 44, "sectorHalfWidth": 25, "filledSectors": 521}'
check "validate standard input" 1 "$cli" validate - <stale.pmp
expect "named as standard input, its format told by its bytes" grep_out "^(standard input): error: Polygon 1 at (358.7, -603)"
check "info on standard input" 0 "$cli" info --json --from=pmk - <empty.pmk
expect "the same map" grep_out '"file": "(standard input)", "format": "PMK"'
check "info with a format that is none" 2 "$cli" info --from png - <empty.pmk
check "convert to standard output" 0 "$cli" convert empty.pmk - --to pmp --random-id=5
expect "the old format's record" test "$(stat -c %s out.txt)" = 502112
expect "the same bytes as to a file" cmp -s out.txt OLD.PMP
check "convert from standard input" 0 "$cli" convert - from-stdin.pmk --random-id 42 <OLD.PMP
expect "as from the file" cmp -s from-stdin.pmk again.pmk
check "compile from standard input to standard output" 0 "$cli" compile - - --random-id 9 <"$game/Maps/jungle.pmk"
expect "the map compiled from the file" cmp -s out.txt jungle-fast.pmk
expect "its summary beside it, on stderr" grep_err "^SectorsDivision:"
check "--option=value as --option value" 0 "$cli" new eq.pmk --random-id=42
expect "the same map" cmp -s empty.pmk eq.pmk
check "an option without a value given one" 2 "$cli" info --json=yes empty.pmk
check "help CMD" 0 "$cli" help validate
cp out.txt help.txt
check "CMD --help" 0 "$cli" validate --help
expect "are the same" cmp -s out.txt help.txt
expect "and state every exit status" bash -c 'grep -q "1 problems found" out.txt && grep -q "3 a file" out.txt && grep -q "130 interrupted" out.txt'
check "help of no command" 2 "$cli" help frobnicate
check "--help" 0 "$cli" --help
expect "states every exit status too" bash -c 'grep -q "2 wrong usage" out.txt && grep -q "130 interrupted" out.txt'
check "validate --quiet" 1 "$cli" validate --quiet stale.pmp
expect "errors only" bash -c 'grep -q "error:" out.txt && ! grep -qv ": error: " out.txt'
check "validate --quiet of notes alone" 0 "$cli" validate --quiet "$game/Maps/jungle.pmk"
expect "says nothing" test ! -s out.txt
check "compile --quiet" 0 "$cli" compile --quiet "$game/Maps/jungle.pmk" quiet.pmk --random-id 9
expect "says nothing at all" bash -c 'test ! -s out.txt && test ! -s err.txt'
check "a bad TERRAMOLD_THREADS" 0 env TERRAMOLD_THREADS=many "$cli" info empty.pmk
expect "is named and ignored" grep_err "TERRAMOLD_THREADS"
check "convert to the old format" 0 "$cli" convert "$game/Maps/jungle.pmk" jungle.pmp --random-id 1
expect "lists what it drops" bash -c 'grep -q "warning: jungle.pmp: not kept: 19 waypoints: the old format stores none" err.txt && grep -q "not kept: the map name and settings" err.txt'
for c in info validate; do
  "$cli" $c "$game/Maps/jungle.pmk" >/dev/full 2>err.txt
  expect "$c into a full disk fails, saying so" test "$?" = 3
  expect "$c names standard output" grep_err "cannot write to standard output"
done
"$cli" validate --json "$game/Maps/jungle.pmk" >/dev/full 2>err.txt
expect "validate --json into a full disk fails" test "$?" = 3
"$cli" convert empty.pmk - --to pmp >/dev/full 2>err.txt
expect "a map into a full disk fails" test "$?" = 3
check "compile the gallery" 0 "$cli" compile "$game/Maps/catalogue.pmp" gallery.pmk --random-id 1
check "a map with nothing to say" 0 "$cli" validate gallery.pmk
expect "is silent into a file" test ! -s out.txt
# A terminal of POSIX's (wine gives a program on one no console of Windows').
if [ "$system" = posix ] && command -v script >/dev/null; then
  script -qec "$(printf '%q ' "$cli" validate gallery.pmk)" /dev/null >tty.txt 2>&1
  expect "and says no problems on a terminal" grep -q "gallery.pmk: no problems" tty.txt
  script -qec "$(printf '%q ' "$cli" convert empty.pmk -)" /dev/null >tty.txt 2>&1
  expect "a map is not written to a terminal" grep -q "standard output is a terminal" tty.txt
fi

# Long commands: progress on a terminal only, and Ctrl+C leaves no output behind.
# On one thread, and the largest legal map when the benchmarks are built beside, so that it runs
# for seconds.
export TERRAMOLD_THREADS=1
long_map="$game/Maps/fortress.pmk"
largest_writer="${TERRAMOLD_LARGEST_MAP_WRITER:-$work/../../bench/bench_compile}"
if [ -x "$largest_writer" ] && "$largest_writer" --write-largest largest.pmk >/dev/null; then
  long_map=largest.pmk
fi
if [ "$long_map" = largest.pmk ]; then
  check "compile the largest legal map" 0 "$cli" compile largest.pmk largest-compiled.pmk --random-id 1
  expect "names the full sectors" grep_err "warning: largest.pmk: sector (-*[0-9]*, -*[0-9]*) is full: [0-9]* polygons reach it, the first 255 found are kept"
  expect "the first 20, then how many more" bash -c 'test "$(grep -c "is full" err.txt)" = 20 && grep -q "and [0-9]* more full sectors, not named one by one" err.txt'
fi
big=(render "$long_map" big.png --size 8192x8192 --fit --wireframe --grid 1 --game-dir "$game")
check "a long render into a file" 0 "$cli" "${big[@]}"
expect "no progress when stderr is not a terminal" bash -c '! grep -q "drawing" err.txt'
rm -f big.png
if [ "$system" = posix ] && command -v script >/dev/null; then
  script -qec "$(printf '%q ' "$cli" "${big[@]}")" /dev/null >tty.txt 2>&1
  expect "progress on a terminal" grep -q "terramold-cli render: .* ([0-9]* s)" tty.txt
  rm -f big.png
fi
# Ctrl+C as a terminal sends it: to the command's whole process group (on Windows the render's
# own process runs beside the one started, and both see it). Once the drawing process is up.
setsid "$cli" "${big[@]}" >out.txt 2>err.txt &
pid=$!
if [ "$system" = windows ]; then
  # Both processes of the command are up (the drawing one shows the command's words too).
  for _ in $(seq 400); do
    [ "$(pgrep -g "$pid" -f ' render ' | wc -l)" -ge 2 ] && break
    sleep 0.05
  done
  sleep 0.5
else
  sleep 0.5
fi
kill -INT -- "-$pid"
wait "$pid"
status=$?
expect "Ctrl+C ends a render with status 130" test "$status" = 130
expect "and says nothing was written" grep_err "interrupted; nothing was written"
expect "and leaves no picture or temporary" bash -c '! ls -a | grep -q "big.png"'
if [ "$system" = posix ] && command -v script >/dev/null; then
  # On a terminal, once the progress line shows: the message ends the output, no line after it.
  rm -f pid.txt
  script -qec "sh -c 'echo \$\$ >pid.txt; exec $(printf '%q ' "$cli" "${big[@]}")'" /dev/null >tty.txt 2>&1 &
  runner=$!
  for _ in $(seq 100); do
    grep -q "(1 s)" tty.txt 2>/dev/null && break
    sleep 0.05
  done
  if grep -q "(1 s)" tty.txt && [ -s pid.txt ]; then
    kill -INT "$(cat pid.txt)"
    wait "$runner"
    sleep 0.3  # a progress line would come within a refresh
    expect "after Ctrl+C on a terminal the message is the last thing written" \
      bash -c 'tail -n 1 tty.txt | tr -d "\r" | grep -Eq "^terramold-cli( render)?: interrupted(; nothing was written| after big.png was written)$"'
  else
    wait "$runner"
    echo "note: the render ended before its progress showed; the terminal Ctrl+C case was not tried"
  fi
  rm -f big.png
fi
unset TERRAMOLD_THREADS

echo "${passed} passed, ${failed} failed"
[ "$failed" = 0 ]
