#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need, and the packages named
# as arguments.
set -euo pipefail
packages=(
  g++ cmake ninja-build
  pkg-config                   # Qt's CMake package looks up xkbcommon with it
  qt6-base-dev libgl-dev
  qt6-translations-l10n        # Qt's own dialogs in Russian (qtbase_ru.qm)
  libgtest-dev libgmock-dev googletest
  libcli11-dev nlohmann-json3-dev libfmt-dev
  xvfb xauth                   # demo.sh, screenshot.sh and the layout tests on X11: xvfb-run
  fonts-liberation fonts-dejavu-core  # the layout tests run at both fonts' metrics
  graphviz libxml2-utils       # the network map's tests read its DOT with dot, its SVG with xmllint
  ser2net                      # the serial device server of the rfc2217:// and tcp:// tests
)
packages+=("$@")  # and what the calling script needs on top
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
