#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix (with a space in its name) and checks that what was
# installed is a working editor: the commands on the PATH, the program with its GFX and the demo
# game, the desktop entry and the icon; then starts the installed editor on a demo map and waits
# for its frame rate in the window's caption, which it shows only once the view draws.
# Usage: run_install_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
prefix="$work/pre fix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }

program="$prefix/lib/terramold/Terramold/terramold"
[ -x "$program" ] || fail "no program at $program"
[ -x "$prefix/lib/terramold/Terramold/terramold-cli" ] || fail "no terramold-cli"
[ -f "$prefix/lib/terramold/Terramold/GFX/cytryna.bmp" ] || fail "no GFX folder"
[ -f "$prefix/lib/terramold/Terramold/INSTALLED" ] || fail "no INSTALLED mark beside the program"
# The pictures and maps in share/, which the game folder beside the program links to.
for folder in Maps Textures Scenery-gfx Terramold/GFX; do
  [ -L "$prefix/lib/terramold/$folder" ] && [ -d "$prefix/share/terramold/$folder" ] ||
    fail "$folder is not in share/terramold, linked from the game folder"
done
[ -f "$prefix/lib/terramold/Maps/jungle.pmk" ] || fail "no demo maps"
[ -L "$prefix/bin/terramold" ] && [ -x "$prefix/bin/terramold" ] || fail "no bin/terramold"
entry="$prefix/share/applications/terramold.desktop"
[ -f "$entry" ] || fail "no desktop entry"
icon="$prefix/share/icons/hicolor/48x48/apps/terramold.png"
[ "$(head -c 4 "$icon" | od -An -tx1 | tr -d ' ')" = "89504e47" ] || fail "no PNG icon at $icon"
grep -qx "Exec=\"$program\" %f" "$entry" || fail "Exec line: $(grep Exec= "$entry")"
grep -qx "Icon=terramold" "$entry" || fail "Icon line"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate"
fi

grep -qx 'MimeType=application/x-korvan-map;application/x-korvan-polymap;' "$entry" ||
  fail "MimeType line: $(grep MimeType= "$entry")"
grep -q '^Keywords=.*map;level;editor;' "$entry" || fail "Keywords line: $(grep Keywords= "$entry")"
grep -qx "TryExec=$program" "$entry" || fail "TryExec line: $(grep TryExec= "$entry")"
share="$prefix/share"
# What was installed is what the manifest lists, so that removing those files leaves nothing; no
# cache of the desktop's (those belong to a package's triggers, or to "Relate pmk").
listed="$(sort "$build/install_manifest.txt")"
present="$(find "$prefix" -type f -o -type l | sort)"
[ "$listed" = "$present" ] ||
  fail "installed files the manifest does not list, or the other way: $(diff <(echo "$listed") <(echo "$present") | grep '^[<>]' | head)"
for cache in mime/mime.cache mime/globs2 applications/mimeinfo.cache icons/hicolor/icon-theme.cache; do
  [ ! -e "$share/$cache" ] || fail "a desktop cache was written: $share/$cache"
done
# The icons: the application's and the map files', as pictures and scalable.
for icon in apps/terramold mimetypes/application-x-korvan-map mimetypes/application-x-korvan-polymap; do
  [ -s "$share/icons/hicolor/48x48/$icon.png" ] || fail "no icon $icon.png"
  grep -q '<svg ' "$share/icons/hicolor/scalable/$icon.svg" || fail "no scalable icon $icon.svg"
done
appstreamcli validate --pedantic --no-net "$share/metainfo/org.korvan.terramold.metainfo.xml" ||
  fail "appstreamcli validate"
for man in terramold terramold-cli; do
  [ -s "$share/man/man1/$man.1" ] || fail "no man page $man.1"
  warnings="$(MANWIDTH=80 man --warnings -l "$share/man/man1/$man.1" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man page $man.1: $warnings"
done
# Completion for bash: commands, options, their values and map files, as a user at a prompt gets
# them; for zsh, where the shell is there to read it.
completion="$share/bash-completion/completions/terramold-cli"
[ -s "$completion" ] || fail "no bash completion"
[ -s "$share/zsh/vendor-completions/_terramold-cli" ] || fail "no zsh completion"
mkdir -p "$work/complete/Maps" && touch "$work/complete/Maps/Jungle.PMK" "$work/complete/Maps/notes.txt"
complete_words() {  # complete_words WORD...: what Tab offers after them
  (cd "$work/complete" && bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1));
    _terramold_cli; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" terramold-cli "$@")
}
[ "$(complete_words val)" = validate ] || fail "completing a command: $(complete_words val)"
[ "$(complete_words validate --js)" = --json ] || fail "completing an option: $(complete_words validate --js)"
[ "$(complete_words convert --to p | tr '\n' ' ')" = "pmk pmp " ] || fail "completing a format"
[ "$(complete_words info Maps/)" = Maps/Jungle.PMK ] || fail "completing a map file: $(complete_words info Maps/)"
if command -v zsh >/dev/null; then
  zsh -n "$share/zsh/vendor-completions/_terramold-cli" || fail "the zsh completion does not parse"
fi
# The MIME package alone makes a database that knows both globs.
mkdir -p "$work/mime/packages"
cp "$share/mime/packages/terramold.xml" "$work/mime/packages/"
update-mime-database "$work/mime" || fail "update-mime-database"
grep -qx 'application/x-korvan-map:\*\.pmk' "$work/mime/globs" || fail "no *.pmk glob"
grep -qx 'application/x-korvan-polymap:\*\.pmp' "$work/mime/globs" || fail "no *.pmp glob"
grep -qx 'application/x-korvan-map:application-x-korvan-map' "$work/mime/icons" || fail "no map icon"

# The thumbnailer, run as a file manager runs it: the Exec line's words split as a shell splits
# them (the installed file is ours, its program path quoted by the rules), then %s, %i, %o and %u
# replaced in each word.
thumbnailer="$share/thumbnailers/terramold.thumbnailer"
grep -qx '\[Thumbnailer Entry\]' "$thumbnailer" || fail "no thumbnailer"
grep -qx 'MimeType=application/x-korvan-map;application/x-korvan-polymap;' "$thumbnailer" ||
  fail "thumbnailer MimeType line"
[ -x "$(sed -n 's/^TryExec=//p' "$thumbnailer")" ] || fail "the thumbnailer's TryExec is not a program"
thumbnail() {  # thumbnail SIZE INPUT OUTPUT
  local exec words=() args=() word
  exec="$(sed -n 's/^Exec=//p' "$thumbnailer")"
  exec="${exec//\\\\/\\}"
  eval "words=($exec)"
  for word in "${words[@]}"; do
    word="${word//%s/$1}"
    word="${word//%i/$2}"
    word="${word//%o/$3}"
    word="${word//%u/file://$2}"
    args+=("${word//%%/%}")
  done
  "${args[@]}"
}
mkdir -p "$work/maps of mine" "$work/thumbnails"
cp "$prefix/lib/terramold/Maps/fortress.pmk" "$work/maps of mine/My fort.pmk"
thumbnail 128 "$work/maps of mine/My fort.pmk" "$work/thumbnails/fort.png" 2>"$work/thumbnail.log" ||
  fail "the thumbnailer failed: $(cat "$work/thumbnail.log")"
png_size() { od -An -tu4 --endian=big -j16 -N8 "$1" | awk '{print $1 "x" $2}'; }
size="$(png_size "$work/thumbnails/fort.png")"
[ "${size%x*}" = 128 ] && [ "${size#*x}" -lt 128 ] ||
  fail "the thumbnail of a wide map is $size, not 128 wide and less high"
printf "not a map" >"$work/maps of mine/Broken.pmk"
if thumbnail 128 "$work/maps of mine/Broken.pmk" "$work/thumbnails/broken.png" 2>/dev/null; then
  fail "the thumbnailer succeeded on a damaged map"
fi
[ ! -e "$work/thumbnails/broken.png" ] || fail "the thumbnailer wrote a picture of a damaged map"
# The game folder holds what the build generated, not the maps saved while trying the editor.
for folder in Maps Textures Scenery-gfx Terramold/GFX; do
  want="$(cd "$build/game-generated/$folder" && find . -type f | sort)"
  got="$(cd "$prefix/lib/terramold/$folder" && find . -type f | sort)"
  [ "$want" = "$got" ] || fail "$folder: installed $(echo "$got" | tr '\n' ' ') generated $(echo "$want" | tr '\n' ' ')"
done

"$prefix/bin/terramold" --help >"$work/help.txt" 2>&1 || fail "terramold --help: $(cat "$work/help.txt")"
grep -q "^Usage:" "$work/help.txt" || fail "no usage in --help"
grep -q -- "--game-dir" "$work/help.txt" || fail "--game-dir not in --help"
"$prefix/bin/terramold-cli" info "$prefix/lib/terramold/Maps/jungle.pmk" >/dev/null || fail "terramold-cli info"

if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "installed; no display or no xdotool, so the editor was not started"
  exit 0
fi
# The user's folders of this run only.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME"
# The game folder named, so that the start does not stop at the offer to copy the demo game.
touch "$work/started"
"$prefix/bin/terramold" --game-dir "$prefix/lib/terramold" "$prefix/lib/terramold/Maps/jungle.pmk" \
  >"$work/editor.log" 2>&1 &
pid=$!
found=""
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  if xdotool search --all --pid "$pid" --name "FPS" >/dev/null 2>&1; then
    found=yes
    break
  fi
  sleep 0.2
done
titles="$(xdotool search --all --pid "$pid" --name "" getwindowname %@ 2>/dev/null || true)"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[ -n "$found" ] || fail "the installed editor did not start drawing; windows: $titles; log: $(cat "$work/editor.log")"
# An installed editor writes nothing beside itself or into its game folder.
written="$(find "$prefix" -newer "$work/started")"
[ -z "$written" ] || fail "the installed editor wrote into its prefix: $written"
echo "installed editor started and draws"
