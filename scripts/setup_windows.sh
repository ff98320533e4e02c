#!/usr/bin/env bash
# Installs the Debian packages of the Windows cross build and of its tests under Wine:
# MinGW-w64 (posix threads), Wine (64-bit), GoogleTest's sources for the cross build, the
# header-only libraries, and what the desktop smoke test under Xvfb needs.
set -euo pipefail
packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine wine64
  googletest libcli11-dev nlohmann-json3-dev
  cmake ninja-build
  xvfb xauth xdotool x11-apps imagemagick fonts-dejavu-core zip
)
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
