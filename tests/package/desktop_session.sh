#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A user's desktop session with the installed package, run by run_package_test.sh as an
# unprivileged user with a clean HOME: on a display of its own with openbox, the editor started by
# the desktop entry's command (it offers to copy the demo game, which is taken), a thumbnail of a
# map made by GNOME's thumbnail engine (what Nautilus uses) through the package's thumbnailer, and
# a map opened by `gio open`, as a double click does.
# Usage: desktop_session.sh HOME
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != --inside ]; then
  exec bash "$here/../shell/run_with_window_manager.sh" bash "$here/desktop_session.sh" --inside "$1"
fi
home="$2"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/.runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset XDG_DATA_DIRS XDG_CONFIG_DIRS
fail() { echo "FAIL: $*" >&2; exit 1; }
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT

# The editor's windows: the main one is "Korvan Terramold ...", its questions "Korvan Terramold".
editor_pid() { pgrep -n -u "$(id -u)" -f '/terramold/Terramold/terramold' || true; }
wait_for_title() {  # wait_for_title PATTERN [ANSWER_KEY]: answers questions with the key meanwhile
  local pattern="$1" key="${2:-}" pid window
  for _ in $(seq 150); do
    pid="$(editor_pid)"
    if [ -n "$pid" ]; then
      for window in $(xdotool search --all --pid "$pid" --name . 2>/dev/null); do
        local title
        title="$(xdotool getwindowname "$window" 2>/dev/null || true)"
        if grep -Eq "$pattern" <<<"$title"; then
          echo "$title"
          return 0
        fi
        if [ -n "$key" ] && [ "$title" = "Korvan Terramold" ]; then
          xdotool windowactivate --sync "$window" key "$key" 2>/dev/null || true
        fi
      done
    fi
    sleep 0.2
  done
  pid="$(editor_pid)"
  echo "no window titled /$pattern/; the editor's (${pid:-not running}): $(
    [ -z "$pid" ] || xdotool search --all --pid "$pid" --name . getwindowname %@ 2>/dev/null | tr '\n' '|')" >&2
  return 1
}
stop_editor() {
  local pid
  pid="$(editor_pid)"
  [ -z "$pid" ] || { kill "$pid"; for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done; }
}

# From the application menu: the entry's command, through GLib as a desktop launches it.
gio launch /usr/share/applications/terramold.desktop >"$home/launch.log" 2>&1 &
pids+=($!)
# Yes (Alt+Y) to the offer to copy the read-only demo game into the user's folder.
title="$(wait_for_title 'FPS' alt+y)" || fail "the menu entry's command did not start the editor drawing: $(cat "$home/launch.log")"
echo "menu entry: $title"
[ -f "$XDG_DATA_HOME/terramold/Game/Maps/jungle.pmk" ] || fail "the demo game was not copied for the user"
stop_editor

# A thumbnail, as Nautilus makes it.
/usr/bin/python3 - "$home/My fort.pmk" <<'EOF' || fail "no thumbnail"
import sys, gi
gi.require_version("GnomeDesktop", "3.0")
from gi.repository import GnomeDesktop, Gio
f = Gio.File.new_for_path(sys.argv[1])
info = f.query_info("standard::content-type,time::modified", 0, None)
mime, mtime = info.get_content_type(), info.get_attribute_uint64("time::modified")
assert mime == "application/x-korvan-map", mime
factory = GnomeDesktop.DesktopThumbnailFactory.new(GnomeDesktop.DesktopThumbnailSize.NORMAL)
assert factory.can_thumbnail(f.get_uri(), mime, mtime), "no thumbnailer for the map type"
picture = factory.generate_thumbnail(f.get_uri(), mime)
assert picture is not None, "the thumbnailer made nothing"
w, h = picture.get_width(), picture.get_height()
assert max(w, h) == 128 and w > h, (w, h)
factory.save_thumbnail(picture, f.get_uri(), mtime)
print("thumbnail:", w, "x", h, GnomeDesktop.desktop_thumbnail_path_for_uri(
    f.get_uri(), GnomeDesktop.DesktopThumbnailSize.NORMAL))
EOF

# A double click: the desktop's default application for the map's type, with the map. The map
# lies outside the game's Maps folder: Yes (Alt+Y) to the offer to move it there, and it opens
# from there.
gio open "$home/My fort.pmk" >"$home/open.log" 2>&1 &
pids+=($!)
title="$(wait_for_title 'My fort' alt+y)" || {
  import -window root "$home/open.png" 2>/dev/null || true
  fail "gio open did not open the map in the editor: $(cat "$home/open.log")"
}
echo "gio open: $title"
pgrep -a -u "$(id -u)" -f '/terramold/Terramold/terramold' | grep -q "My fort.pmk" ||
  fail "the editor was not given the map"
[ -f "$XDG_DATA_HOME/terramold/Game/Maps/My fort.pmk" ] || fail "the map was not moved into the game"
stop_editor
