#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of Terramold: the sources as git knows them (committed or not, less
# what .gitignore leaves out) are copied into a fresh folder with packaging/debian as debian/
# and a changelog entry for the project's one version, and built there by dpkg-buildpackage,
# so that no build folder of the checkout is used or touched. The packages land in build/deb/
# (or $TERRAMOLD_DEB_DIR); the last line printed names the editor's package.
# Installs the packaging tools when run as root; otherwise prints the apt-get line to run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${TERRAMOLD_DEB_DIR:-$root/build/deb}"

tools=(dpkg-dev debhelper)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Building the package needs: sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The build's own dependencies are those of the project.
"$root/scripts/install-deps.sh"

# The one version, and the date that goes with it, from the top CMakeLists.txt.
version="$(sed -n 's/^project(Terramold VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
released="$(sed -n 's/^set(TERRAMOLD_RELEASE_DATE \([0-9-]*\))$/\1/p' "$root/CMakeLists.txt")"
if [ -z "$version" ] || [ -z "$released" ]; then
  echo "build-deb: no project version or release date in $root/CMakeLists.txt" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source_dir="$work/terramold-$version"
mkdir "$source_dir"
if git -C "$root" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$root" && git ls-files -co --exclude-standard -z) |
    (cd "$root" && xargs -0 cp --parents -t "$source_dir")
else
  (cd "$root" && tar --exclude='./build*' --exclude=./.git -cf - .) | tar -xf - -C "$source_dir"
fi
cp -r "$root/packaging/debian" "$source_dir/debian"
maintainer="$(sed -n 's/^Maintainer: //p' "$source_dir/debian/control")"
cat >"$source_dir/debian/changelog" <<EOF
terramold ($version) unstable; urgency=medium

  * Terramold $version.

 -- $maintainer  $(LC_ALL=C date -u -R -d "$released")
EOF

jobs="${TERRAMOLD_JOBS:-$(nproc)}"
echo "Building terramold $version in $source_dir"
(cd "$source_dir" &&
  DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -b -us -uc \
    >"$work/build.log" 2>&1) || {
  tail -n 60 "$work/build.log" >&2
  echo "build-deb: dpkg-buildpackage failed; the lines above end its log" >&2
  exit 1
}
mkdir -p "$out"
rm -f "$out"/terramold_*.deb "$out"/terramold-dbgsym_*.deb "$out"/terramold_*.changes
cp "$work"/*.deb "$out"/
cp "$work"/*.changes "$out"/ 2>/dev/null || true
cp "$work/build.log" "$out/build.log"
ls "$out"/terramold_"$version"_*.deb
