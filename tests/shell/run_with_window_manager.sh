#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the window tests that need a window manager on an X display of their own, 1920 x 1080
# (or TERRAMOLD_WM_SCREEN, as WIDTHxHEIGHTxDEPTH), with openbox managing it: the other window
# tests, sharing a display without one, are not disturbed by decorations and placement.
set -euo pipefail
for tool in xvfb-run openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: scripts/install-deps.sh installs it" >&2
    exit 1
  fi
done
inner='
  ready=$(mktemp -u)
  # openbox runs its start-up command once it manages the screen.
  openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
  wm=$!
  trap "kill $wm 2>/dev/null; rm -f $ready" EXIT
  for _ in $(seq 100); do [ -e "$ready" ] && break; sleep 0.1; done
  if [ ! -e "$ready" ]; then echo "openbox did not start" >&2; exit 1; fi
  TERRAMOLD_WINDOW_MANAGER=openbox "$@"
'
exec xvfb-run -a -s "-screen 0 ${TERRAMOLD_WM_SCREEN:-1920x1080x24} -noreset" bash -c "$inner" run "$@"
