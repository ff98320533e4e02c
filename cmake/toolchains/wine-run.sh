#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix: wine-run.sh PREFIX PROGRAM.exe ARGS...
# The prefix is made on first use, without the Mono and Gecko installers. A persistent
# wineserver (kept until `WINEPREFIX=PREFIX wineserver -k`) keeps later starts quick.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=$(command -v wine64 || command -v wine)
mkdir -p "$WINEPREFIX"
wineserver -p 2>/dev/null || true   # starts the server, or leaves the running one alone
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot --init >/dev/null 2>&1 || true
fi
exec "$wine" "$@"
