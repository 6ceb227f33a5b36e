#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a distribution and a user meet it.
#   1. lintian finds nothing (pedantic and informational tags included) but what the package's
#      overrides explain, and hardening-check passes every program.
#   2. With --install (as root, on a machine that may be changed for the run): dpkg -i and
#      apt-get -f install put it on the system; then, as an unprivileged user with a clean HOME
#      under a window manager, the desktop entry's command starts the editor, a file manager's
#      thumbnail engine (GNOME's) makes a map's thumbnail through the package's thumbnailer, and
#      `gio open` (a double click) opens a map in the editor; last, purging the package removes
#      every file it installed, and the desktop's caches forget the map types. The package is
#      purged on every way out; the tools the check itself needs (lintian, devscripts, GNOME's
#      thumbnail engine) are installed when missing, as root, and stay.
# Usage: run_package_test.sh PACKAGE.deb [--install]
set -euo pipefail
deb="$(realpath "$1")"
install="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
# Under /tmp itself: the unprivileged user below must reach it, whatever TMPDIR the caller has.
work="$(mktemp -d /tmp/terramold-package.XXXXXX)"
chmod 755 "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
cleanup() {
  if [ -n "${installed:-}" ]; then
    DEBIAN_FRONTEND=noninteractive dpkg --purge terramold >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

need=(lintian devscripts)
[ "$install" = --install ] &&
  need+=(xvfb xauth openbox xdotool libglib2.0-bin python3-gi gir1.2-gnomedesktop-3.0 bubblewrap)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  [ "$(id -u)" -eq 0 ] || fail "the package test needs: apt-get install ${missing[*]}"
  { DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
    >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "installing ${missing[*]}"; }
fi

# 1. What a distribution checks.
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian"; }
grep -v 'running with root privileges' "$work/lintian.log" || true
# Informational and pedantic tags fail too, but for spelling found in the programs' machine code,
# where any run of bytes may spell a word (" mor" in one build): it is shown, not acted on.
if grep -E '^[IP]: ' "$work/lintian.log" | grep -v ' spelling-error-in-binary '; then
  fail "lintian's informational or pedantic tags above"
fi
dpkg-deb -x "$deb" "$work/contents"
programs=("$work"/contents/usr/lib/*/terramold/Terramold)
[ -d "${programs[0]}" ] || fail "no program folder in the package"
# Control-flow protection (CET) is left out: Debian 12's own start files (crt1.o) lack its mark,
# so no program linked there can carry it.
for program in terramold terramold-cli terramold-cli-render; do
  hardening-check --quiet --nocfprotection "${programs[0]}/$program" || fail "hardening-check $program"
done
echo "lintian and hardening-check: clean"
[ "$install" = --install ] || exit 0

# 2. On the system.
[ "$(id -u)" -eq 0 ] || fail "--install needs root"
if dpkg-query -W -f='${Status}' terramold 2>/dev/null | grep -q "install ok installed"; then
  fail "terramold is installed already; this test installs and purges it, so it stops here"
fi
installed=yes
export DEBIAN_FRONTEND=noninteractive
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || apt-get -f install -y -qq >>"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; fail "dpkg -i / apt-get -f install"; }
apt-get -f install -y -qq >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "apt-get -f install"; }
dpkg-query -W -f='${Status}' terramold | grep -q "install ok installed" || fail "not installed"
dpkg -L terramold | while read -r f; do [ -d "$f" ] || echo "$f"; done | sort >"$work/files"
grep -qx /usr/bin/terramold "$work/files" || fail "no /usr/bin/terramold"
grep -qx /usr/share/thumbnailers/terramold.thumbnailer "$work/files" || fail "no thumbnailer"
# The package's triggers made the desktop's caches.
grep -q 'application/x-korvan-map=terramold.desktop' /usr/share/applications/mimeinfo.cache ||
  fail "the desktop database does not know the map type"
[ -e /usr/share/mime/application/x-korvan-map.xml ] || fail "the MIME database does not know the map type"

# As a user of the desktop: nobody, with a clean HOME of its own.
home="$work/home"
mkdir -p "$home/tmp"
cp /usr/share/terramold/Maps/fortress.pmk "$home/My fort.pmk"
chown -R nobody "$home"
# The session's scripts where the user can read them (a checkout under /root is not).
mkdir -p "$work/scripts/package" "$work/scripts/shell"
cp "$here/desktop_session.sh" "$work/scripts/package/"
cp "$here/../shell/run_with_window_manager.sh" "$work/scripts/shell/"
chmod -R a+rX "$work/scripts"
runuser -u nobody -- env HOME="$home" TMPDIR="$home/tmp" \
  bash "$work/scripts/package/desktop_session.sh" "$home" \
  >"$work/session.log" 2>&1 ||
  { cat "$work/session.log"; fail "the desktop session"; }
cat "$work/session.log"

# 3. Purged: every file the package installed is gone, and so are the map types.
dpkg --purge terramold >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "dpkg --purge"; }
installed=""
left="$(while read -r f; do if [ -e "$f" ] || [ -L "$f" ]; then echo "$f"; fi; done <"$work/files")"
[ -z "$left" ] || fail "left after purging: $left"
for dir in /usr/lib/*/terramold /usr/share/terramold; do
  [ ! -e "$dir" ] || fail "left after purging: $dir ($(find "$dir" | head -5))"
done
[ ! -e /usr/share/mime/application/x-korvan-map.xml ] || fail "the MIME database still knows the map type"
! grep -q korvan /usr/share/applications/mimeinfo.cache || fail "the desktop database still knows the map type"
echo "installed, started from the menu, thumbnailed, opened by gio and purged without a trace"
