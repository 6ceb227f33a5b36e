#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test on an X display of its own (1280 x 1024, or TERRAMOLD_SCREEN as
# WIDTHxHEIGHTxDEPTH). Window tests run side by side on one display move each other's pointer
# and cover each other's windows, so a move or a click can land on another test's window. Xvfb picks a free display number itself (-displayfd), which two runs
# started at once cannot both take. -noreset: a server resets when its last client leaves, and
# a test's connection made during that reset is refused.
set -euo pipefail
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is missing: scripts/install-deps.sh installs it" >&2
  exit 1
fi
dir="$(mktemp -d)"
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 "${TERRAMOLD_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
server=$!
for _ in $(seq 400); do
  [ -s "$dir/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then break; fi
  sleep 0.025
done
number="$(head -n 1 "$dir/display" 2>/dev/null || true)"
if [ -z "$number" ]; then
  echo "Xvfb did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi
status=0
DISPLAY=":$number" "$@" || status=$?
if [ "$status" -ne 0 ] && ! kill -0 "$server" 2>/dev/null; then
  echo "the display server :$number ended during the test:" >&2
  cat "$dir/log" >&2
fi
exit "$status"
