#!/usr/bin/env bash
# Installs the Debian packages of the Windows cross build and of its tests under Wine:
# MinGW-w64 (posix threads), Wine (64-bit), GoogleTest's sources for the cross build, the
# header-only libraries, what the desktop smoke test under Xvfb needs and NSIS for the
# installer; with them the packages of the Linux build. Makes the Russian locale, in which the
# desktop smoke test runs Wine (as a Russian Windows, its own dialogs in Russian).
set -euo pipefail
packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine wine64
  googletest libcli11-dev nlohmann-json3-dev
  cmake ninja-build
  xvfb xauth xdotool x11-apps imagemagick fonts-dejavu-core zip nsis
  locales
)
# The Linux build's packages come too: the cross build runs the host's Qt tools (moc, rcc, uic).
"$(dirname "$0")/setup.sh" "${packages[@]}"
if ! locale -a 2>/dev/null | grep -qx 'ru_RU.utf8'; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
