# Sourced by the Windows scripts: a Wine prefix of the build's own, ready to run programs.
#   source scripts/wine_prefix.sh PREFIX
# Exports WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES, starts a persistent wineserver (each
# later Wine start then takes a fraction of a second), makes the prefix on first use and
# maps the dialog font "MS Shell Dlg" to DejaVu Sans (Wine's own is a bitmap font Qt ignores).
# `wine_prefix_stop` ends that wineserver.
export WINEPREFIX=$(realpath -m "$1")
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINE=$(command -v wine64 || command -v wine)
mkdir -p "$WINEPREFIX"
wineserver -p 2>/dev/null || true
if [ ! -f "$WINEPREFIX/.vesk-ready" ]; then
  "$WINE" wineboot --init >/dev/null 2>&1 || true
  for font in "MS Shell Dlg" "MS Shell Dlg 2"; do
    "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
      /v "$font" /t REG_SZ /d "DejaVu Sans" /f >/dev/null 2>&1
  done
  touch "$WINEPREFIX/.vesk-ready"
fi
# One start ahead of the timed runs: an update of the prefix after a Wine upgrade, and the
# start of Wine's own services, happen here and not inside a test's time limit.
"$WINE" cmd /c exit >/dev/null 2>&1 || true
wine_prefix_stop() { wineserver -k 2>/dev/null || true; }
