# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Windows scripts: wine with a prefix of its own (the first argument), quiet, and
# without the offers to install Mono and Gecko that a fresh prefix makes. The prefix is made at
# the first use and kept.
export WINEPREFIX="$1"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  DISPLAY= wineboot --init >/dev/null 2>&1 || true
  wineserver --wait >/dev/null 2>&1 || true
fi
