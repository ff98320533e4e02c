#!/usr/bin/env bash
# veskConfig.exe under Wine on Xvfb against the Linux vesksim on COM1: starts the program as
# a Windows user gets it ($WIN_GUI_BUILD_DIR/veskConfig/, default build-win-gui, see
# package_windows.sh), presses
# "Прочитать" with xdotool, waits until the status line reads "чтение параметров завершено"
# (the program appends each status text to $VESK_STATUS_TRACE), and saves pictures of the main
# window, the three secondary windows and the profile's file dialog (Wine in Russian, as a
# Russian Windows) in $1 (default build-win-gui/screenshots).
#   wine_gui_smoke.sh [OUTPUT_FOLDER] [LINUX_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${WIN_GUI_BUILD_DIR:-build-win-gui}
out=$(realpath -m "${1:-$build/screenshots}")
linux_build=$(realpath "${2:-${BUILD_DIR:-build}}")
dist=$(realpath -m "$build/veskConfig")
[ -f "$dist/veskConfig.exe" ] || { echo "no $dist/veskConfig.exe: run scripts/package_windows.sh first"; exit 1; }
vesksim=$linux_build/tools/vesksim/vesksim
mkdir -p "$out"
rm -f "$out"/*.png

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 124" TERM INT  # a time limit from outside still cleans up

source scripts/wine_gui_lib.sh
start_xvfb

source scripts/wine_prefix.sh "$build/wineprefix"

# The virtual modem on COM1, the port Wine and the program see.
export XDG_CONFIG_HOME=$work/xdg
"$vesksim" --com 1 --state "$work/state.json" --routers 12 -v > "$work/sim.out" 2> "$work/sim.log" &
pids+=($!)
for _ in $(seq 400); do [ -s "$work/sim.out" ] && break; sleep 0.05; done
pty=$(awk 'NR==1 {print $2}' "$work/sim.out")
[ -c "$pty" ] || { echo "vesksim did not start"; cat "$work/sim.log"; exit 1; }
ln -sfn "$pty" "$WINEPREFIX/dosdevices/com1"
"$WINE" reg add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v '\Device\Serial0' /t REG_SZ /d COM1 /f >/dev/null 2>&1
"$WINE" reg delete 'HKLM\SOFTWARE\Tavrelo\veskConfig' /f >/dev/null 2>&1 || true

shot() {
  import -window "$1" "$out/$2.png"
  echo "wrote $out/$2.png"
}

export VESK_STATUS_TRACE=$work/status.txt
# A Russian Windows: Wine takes its language from the locale, and the system's own dialogs (the
# file dialog Qt opens on Windows) speak it.
export LC_ALL=ru_RU.UTF-8
(cd "$dist" && "$WINE" veskConfig.exe > "$work/app.out" 2> "$work/app.err") &
pids+=($!)
# The caption carries the project's version.
version=$(sed -nE 's/^project\(veskConfig VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
main=$(wait_window "veskConfig v$version")
sleep 1  # first paint
shot "$main" main-before-read

read_in_main_window "$main" "$VESK_STATUS_TRACE"
sleep 0.5
shot "$main" main-after-read

# The secondary windows: "Дополнительно" (420, 121), "Таблица модемов" (420, 97),
# "Мониторинг" (420, 49), each 84 x 16.
# Without a window manager the windows opened before may cover the button: raise the main one.
xdotool windowraise "$main"
click_du "$main" 516 234 420 121 84 16
addons=$(wait_window "Дополнительно"); sleep 1; shot "$addons" network-window
# Without a window manager the windows opened before may cover the button: raise the main one.
xdotool windowraise "$main"
click_du "$main" 516 234 420 97 84 16
table=$(wait_window "Таблица модемов"); sleep 1; shot "$table" table-window
# Without a window manager the windows opened before may cover the button: raise the main one.
xdotool windowraise "$main"
click_du "$main" 516 234 420 49 84 16
monitor=$(wait_window "Мониторинг"); sleep 1; shot "$monitor" monitor-window

# The system's file dialog, from the first item of the main window's context menu ("Сохранить
# профиль…"): a right click on the window's free space at its bottom right corner.
xdotool windowraise "$main"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" $((WIDTH - 4)) $((HEIGHT - 4)) click 3
sleep 0.5
xdotool key Down Return
dialog=$(wait_window "Сохранить профиль"); sleep 2; shot "$dialog" profile-save-dialog
xdotool key --window "$dialog" Escape
echo "vesksim log:"; tail -n 20 "$work/sim.log"
