#!/usr/bin/env bash
# The desktop tool's start under Wine, against a bare Qt window built with the same Qt DLLs:
# each is started RUNS times (default 7) in one prefix on Xvfb and timed from the start of
# `wine` to its first mapped window (xdotool), then ended. Prints the median and the range.
# Figures only: nothing is judged. Also prints Wine's DLL loads with time stamps for one start
# of the tool (WINEDEBUG=+timestamp,+loaddll), so that the time between them can be read.
#   scripts/bench_wine_start.sh [RUNS]     (after scripts/package_windows.sh; WIN_GUI_BUILD_DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
build=${WIN_GUI_BUILD_DIR:-build-win-gui}
dist=$(realpath "$build/veskConfig")
source scripts/windows_qt.sh
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The bare window, beside the tool's DLLs so that both load the same files.
x86_64-w64-mingw32-g++-posix -O2 -std=c++17 -I"$VESK_QT_WIN_DIR/include" -I"$VESK_QT_WIN_DIR/include/QtCore" \
  -I"$VESK_QT_WIN_DIR/include/QtGui" -I"$VESK_QT_WIN_DIR/include/QtWidgets" bench/wine/bare_window.cpp \
  -o "$work/bare_window.exe" -L"$VESK_QT_WIN_DIR/lib" -lQt6Widgets -lQt6Gui -lQt6Core -mwindows -w
mkdir -p "$work/app"
cp -r "$dist"/. "$work/app/"
cp "$work/bare_window.exe" "$work/app/"

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$work/display")
source scripts/wine_prefix.sh "$work/prefix"
export XDG_CONFIG_HOME=$work/xdg VESK_STATUS_TRACE=$work/status.txt

# Milliseconds from the start of `wine PROGRAM` to its first visible window with TITLE.
time_to_window() {
  local exe=$1 title=$2 start end pid
  start=$(date +%s%N)
  (cd "$work/app" && exec "$WINE" "$exe" > /dev/null 2>&1) &
  pid=$!
  for _ in $(seq 600); do
    xdotool search --onlyvisible --name "$title" > /dev/null 2>&1 && break
    sleep 0.005
  done
  end=$(date +%s%N)
  xdotool search --onlyvisible --name "$title" > /dev/null 2>&1 || { echo "no window \"$title\"" >&2; return 1; }
  echo $(( (end - start) / 1000000 ))
  kill "$pid" 2>/dev/null || true
  "$WINE" taskkill /f /im "$exe" > /dev/null 2>&1 || true
  wait "$pid" 2>/dev/null || true
}

summary() {  # summary NAME MS...
  local name=$1; shift
  local sorted=($(printf '%s\n' "$@" | sort -n))
  printf '%-28s median %5d ms   range %d-%d ms   (%d runs)\n' "$name" "${sorted[$(( ${#sorted[@]} / 2 ))]}" \
    "${sorted[0]}" "${sorted[-1]}" "${#sorted[@]}"
}

version=$(sed -nE 's/^project\(veskConfig VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
bare=() tool=()
for _ in $(seq "$runs"); do
  bare+=("$(time_to_window bare_window.exe '^bare Qt window$')")
  tool+=("$(time_to_window veskConfig.exe "^veskConfig v$version\$")")
done
echo "Start to the first window under Wine (load: $(cut -d' ' -f1 /proc/loadavg)):"
summary "bare Qt window" "${bare[@]}"
summary "veskConfig.exe" "${tool[@]}"

echo "One start of veskConfig.exe, Wine's DLL loads (seconds since the first):"
(cd "$work/app" && WINEDEBUG=+timestamp,+loaddll timeout 20 "$WINE" veskConfig.exe > /dev/null 2> "$work/loaddll.txt") &
pid=$!
for _ in $(seq 600); do xdotool search --onlyvisible --name "^veskConfig v$version\$" > /dev/null 2>&1 && break; sleep 0.01; done
"$WINE" taskkill /f /im veskConfig.exe > /dev/null 2>&1 || true
wait "$pid" 2>/dev/null || true
awk -F: '/Loaded/ { t = $1 + 0; if (!first) first = t; match($0, /L"[^"]*"/); printf "  %6.3f  %s\n", t - first, substr($0, RSTART + 2, RLENGTH - 3) }' \
  "$work/loaddll.txt" | sed 's/\\\\/\\/g' | tail -n 40
