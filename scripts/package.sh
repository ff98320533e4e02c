#!/usr/bin/env bash
# Builds the Debian source and binary packages from debian/ with dpkg-buildpackage, in
# build/deb/ (or $BUILD_DIR/deb/), and prints the path of the .deb last. The source tree is
# the repository's files as they are in the work tree (uncommitted changes included, ignored
# files left out). DEB_BUILD_OPTIONS is passed on (parallel=N by default the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh dpkg-dev debhelper file
out="${BUILD_DIR:-build}/deb"
version=$(dpkg-parsechangelog -S Version)
source_dir="$out/veskconfig-$version"
rm -rf "$out"
mkdir -p "$source_dir"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' path; do [ -e "$path" ] && printf '%s\0' "$path"; done |
  tar --null -T - -cf - | tar -xf - -C "$source_dir"
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"
(cd "$source_dir" && dpkg-buildpackage -us -uc >../build.log 2>&1) ||
  { tail -n 40 "$out/build.log" >&2; echo "package.sh: dpkg-buildpackage failed (log: $out/build.log)" >&2; exit 1; }
deb="$out/veskconfig_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "package.sh: $deb was not made" >&2; exit 1; }
echo "$deb"
