#!/usr/bin/env bash
# The installer under Wine, in a fresh prefix, as a Windows user runs it:
#   wine_installer_check.sh SETUP.EXE OLDER_SETUP.EXE LINUX_BUILD_DIR
# OLDER_SETUP.EXE is the same program packed as an older version with one more file
# (VESK_OLDER_SETUP=1 package_windows.sh makes it). Installs the older one silently, then the new one
# over it with veskctl on PATH; checks the files (exactly the laid-out folder, veskctl.exe in
# bin\, the older version's extra file gone), the Start-menu shortcut, the uninstall entry and
# the PATH entry; runs the installed veskctl.exe --version and a read against vesksim on COM5;
# starts the tool from its Start-menu entry on a display of its own and reads vesksim with it;
# uninstalls silently and checks that the files, the shortcut, the entry and the PATH entry
# are gone and the stored connection choices kept; then /PURGE removes those too.
set -euo pipefail
cd "$(dirname "$0")/.."
setup=$(realpath "$1")
older=$(realpath "$2")
linux_build=$(realpath "$3")
vesksim=$linux_build/tools/vesksim/vesksim
version=$(sed -nE 's/^project\(veskConfig VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
dist=$(dirname "$setup")/veskConfig

work=$(mktemp -d)
sim_pid=""
pids=()  # the display
cleanup() {
  [ -n "$sim_pid" ] && { kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; }
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 124' TERM INT
# A display of its own from the start: Wine's desktop process, started by the first program
# that makes a window (the installer's hidden one too), belongs to the display it found.
source scripts/wine_gui_lib.sh
start_xvfb
source scripts/wine_prefix.sh "$work/prefix"

failures=0
fail() { echo "installer: $*" >&2; failures=$((failures + 1)); }
root="$WINEPREFIX/drive_c/Program Files/veskConfig"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/veskConfig.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\veskConfig'
environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
reg_value() {  # reg_value KEY NAME: the value's data, or nothing
  "$WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^  /, ""); print }'
}

echo "== the older version, then this one over it with veskctl on PATH"
"$WINE" "$older" /S
[ -f "$root/obsolete.txt" ] || fail "the older version did not install its extra file"
# A connection choice stored by the older version (the line rate's position, 7: 115200).
store_choice() {
  "$WINE" reg add 'HKLM\SOFTWARE\Tavrelo\veskConfig' /v lastComSpeed /t REG_DWORD /d 7 /f >/dev/null 2>&1
}
store_choice
"$WINE" "$setup" /S /PATH

expected=$( (cd "$dist" && find . -type f ! -name veskctl.exe -printf '%P\n'; echo bin/veskctl.exe; echo uninstall.exe) | sort)
actual=$(cd "$root" && find . -type f -printf '%P\n' | sort)
[ "$expected" = "$actual" ] || { fail "installed files differ (expected -, installed +):"; diff <(echo "$expected") <(echo "$actual") >&2 || true; }
for file in veskConfig.exe Qt6Core.dll platforms/qwindows.dll; do
  cmp -s "$dist/$file" "$root/$file" || fail "$file is not the packed one"
done
cmp -s "$dist/veskctl.exe" "$root/bin/veskctl.exe" || fail "bin/veskctl.exe is not the packed one"
[ -f "$shortcut" ] || fail "no Start-menu shortcut veskConfig.lnk"
strings -el "$shortcut" | grep -qi 'Program Files\\veskConfig\\veskConfig.exe' || fail "the shortcut does not start veskConfig.exe"
declare -A want=(
  [DisplayName]=veskConfig [DisplayVersion]=$version [Publisher]=Tavrelo
  [DisplayIcon]='C:\Program Files\veskConfig\veskConfig.exe,0'
  [InstallLocation]='C:\Program Files\veskConfig'
  [UninstallString]='"C:\Program Files\veskConfig\uninstall.exe"'
)
for name in "${!want[@]}"; do
  got=$(reg_value "$key" "$name")
  [ "$got" = "${want[$name]}" ] || fail "uninstall entry $name: \"$got\", expected \"${want[$name]}\""
done
size=$(reg_value "$key" EstimatedSize)
kb=$(du -sk --apparent-size "$root" | cut -f1)
[[ $size == 0x* ]] && [ $((size)) -ge $((kb / 2)) ] && [ $((size)) -le $((kb * 2)) ] ||
  fail "uninstall entry EstimatedSize \"$size\" is not about $kb KB"
reg_value "$environment" Path | grep -qF 'C:\Program Files\veskConfig\bin' || fail "bin\\ is not on the system PATH"
[ "$(reg_value 'HKLM\SOFTWARE\Tavrelo\veskConfig' lastComSpeed)" = 0x7 ] || fail "the upgrade lost the stored settings"

echo "== the installed veskctl.exe"
got=$("$WINE" cmd /c veskctl --version 2>&1 | tr -d "\r" || true)
[ "$got" = "veskctl $version" ] || fail "veskctl --version through PATH: \"$got\""
export XDG_CONFIG_HOME=$work/xdg
"$vesksim" --com 5 --state "$work/state.json" > "$work/sim.out" 2> "$work/sim.err" &
sim_pid=$!
for _ in $(seq 600); do
  [ "$(wc -l < "$work/sim.out" 2>/dev/null || echo 0)" -ge 1 ] && break
  kill -0 "$sim_pid" 2>/dev/null || break
  sleep 0.05
done
pty=$(awk 'NR == 1 { print $2 }' "$work/sim.out")
[ -c "$pty" ] || { fail "vesksim did not start: $(cat "$work/sim.err")"; exit 1; }
ln -sfn "$pty" "$WINEPREFIX/dosdevices/com5"
set +e
"$WINE" "$root/bin/veskctl.exe" -p COM5 --json read > "$work/read.out" 2> "$work/read.err"
rc=$?
set -e
[ $rc = 0 ] && grep -q '"panId":' "$work/read.out" ||
  fail "the installed veskctl.exe did not read vesksim (status $rc): $(cat "$work/read.out" "$work/read.err")"

echo "== the Start-menu entry starts the tool, and the tool reads vesksim"
# The tool as on a first start (nothing stored: COM1 at 115200 8N1), vesksim on COM1.
"$WINE" reg delete 'HKLM\SOFTWARE\Tavrelo\veskConfig' /f >/dev/null 2>&1 || true
ln -sfn "$pty" "$WINEPREFIX/dosdevices/com1"
"$WINE" reg add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v '\Device\Serial0' /t REG_SZ /d COM1 /f >/dev/null 2>&1
# As a Windows path: the tool starts in its own folder on C:, where a Unix path is not the file.
export VESK_STATUS_TRACE=$("$WINE" winepath -w "$work/status.txt" 2>/dev/null | tr -d '\r')
# As Explorer opens the entry: the shortcut itself, through the shell.
"$WINE" start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\veskConfig.lnk' > "$work/app.out" 2>&1
if main=$(wait_window "veskConfig v$version"); then
  sleep 1  # first paint
  read_in_main_window "$main" "$work/status.txt" || fail "the tool started from the Start menu did not read vesksim on COM1"
else
  fail "the Start-menu entry did not start the tool: $(cat "$work/app.out")"
fi
# The tool's end is not under test here: the whole prefix's programs end at once.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wineserver -p 2>/dev/null || true
store_choice  # for the uninstaller's checks below

echo "== silent uninstall"
"$WINE" "$root/uninstall.exe" /S
# The uninstaller copies itself out of the folder and returns at once: wait for its end.
for _ in $(seq 600); do [ -e "$root" ] || break; sleep 0.1; done
[ ! -e "$root" ] || { fail "left behind:"; find "$root" >&2; }
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
"$WINE" reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry is still there"
reg_value "$environment" Path | grep -qF 'veskConfig' && fail "the PATH entry is still there"
[ "$(reg_value 'HKLM\SOFTWARE\Tavrelo\veskConfig' lastComSpeed)" = 0x7 ] || fail "the uninstall removed the stored settings"

echo "== install and uninstall /PURGE"
"$WINE" "$setup" /S
"$WINE" "$root/uninstall.exe" /S /PURGE
for _ in $(seq 600); do [ -e "$root" ] || break; sleep 0.1; done
[ ! -e "$root" ] || fail "left behind after the second uninstall"
"$WINE" reg query 'HKLM\SOFTWARE\Tavrelo\veskConfig' >/dev/null 2>&1 && fail "/PURGE kept the stored settings"

if [ $failures -gt 0 ]; then
  echo "installer under Wine: $failures check(s) failed"
  exit 1
fi
echo "installer under Wine: installed, upgraded, ran, uninstalled as expected"
