#!/usr/bin/env bash
# veskctl.exe under Wine against the Linux vesksim, compared with the Linux veskctl:
#   wine_veskctl_check.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR
# Each case starts a fresh vesksim (same state, same faults) on a pseudo-terminal, links it
# as COM5 for Linux (the COM-name map) and for Wine ($WINEPREFIX/dosdevices/com5), runs the
# same commands with both programs and compares exit status, stdout and stderr (line ends
# and the clock times of events aside). The port that does not exist compares the fixed
# failure text and the status; the system's reason after it is each system's own.
set -euo pipefail
cd "$(dirname "$0")/.."
win_build=$(realpath "$1")
linux_build=$(realpath "$2")
veskctl_exe=$win_build/tools/veskctl/veskctl.exe
veskctl=$linux_build/tools/veskctl/veskctl
vesksim=$linux_build/tools/vesksim/vesksim
source scripts/wine_prefix.sh "$win_build/wineprefix"

work=$(mktemp -d)
sim_pid=""
stop_sim() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  sim_pid=""
}
trap 'stop_sim; rm -f "$WINEPREFIX/dosdevices/com5"; wine_prefix_stop; rm -rf "$work"' EXIT
trap 'exit 124' TERM INT  # a time limit from outside still cleans up
export XDG_CONFIG_HOME=$work/xdg
mkdir -p "$XDG_CONFIG_HOME"

# Starts vesksim with the given options on COM5 and links its terminal into the Wine prefix.
# $STATE_TEMPLATE, when set, is the modem's state file; $XON_TTY=1 leaves the terminal with
# XON/XOFF on, as a fresh terminal has it. Each start writes to files of its own: the shell
# opens the redirections in the child after `&` returns, so a file shared with the last start
# could still hold that simulator's line (a terminal gone) when it is first looked at. The
# wait is for this simulator's first whole line ("COM5 /dev/pts/N"), or for its end.
sim_starts=0
start_sim() {
  sim_starts=$((sim_starts + 1))
  local out=$work/sim-$sim_starts.out err=$work/sim-$sim_starts.err line="" pty
  : > "$out"
  rm -f "$work/state.json"
  [ -n "${STATE_TEMPLATE:-}" ] && cp "$STATE_TEMPLATE" "$work/state.json"
  "$vesksim" --com 5 --state "$work/state.json" "$@" > "$out" 2> "$err" &
  sim_pid=$!
  for _ in $(seq 1200); do
    if [ "$(wc -l < "$out")" -ge 1 ]; then line=$(head -n 1 "$out"); break; fi
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.05
  done
  pty=${line#COM5 }
  if [[ $line != "COM5 "* ]] || [ ! -c "$pty" ]; then
    echo "vesksim did not start: $(cat "$out" "$err")" >&2
    stop_sim
    exit 1
  fi
  [ "${XON_TTY:-0}" = 1 ] && stty -F "$pty" ixon ixoff
  ln -sfn "$pty" "$WINEPREFIX/dosdevices/com5"
}

# Clock times of the event lines (text and ISO 8601) differ from run to run.
normalize() {
  sed -E -e 's/\r$//' -e 's/[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9]{2}\.[0-9]{2}\.[0-9]{2}\.[0-9]{4}/DD-MM-YY HH.MM.SS.FFFF/g' \
    -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}([+-][0-9]{2}:[0-9]{2}|Z)/YYYY-MM-DDTHH:MM:SS.FFF+HH:MM/g' "$1"
}

run_both() {  # run_both NAME SIM_OPTIONS -- VESKCTL_ARGS...
  local name=$1; shift
  local sim_args=()
  while [ "$1" != "--" ]; do sim_args+=("$1"); shift; done
  shift
  local rc
  for side in linux wine; do
    start_sim "${sim_args[@]}"
    set +e
    if [ $side = linux ]; then
      timeout 60 "$veskctl" -p COM5 "$@" > "$work/$side.out" 2> "$work/$side.err"
    else
      timeout 60 "$WINE" "$veskctl_exe" -p COM5 "$@" > "$work/$side.out" 2> "$work/$side.err"
    fi
    rc=$?
    set -e
    echo $rc > "$work/$side.rc"
    stop_sim
  done
  compare "$name"
}

failures=0
compare() {
  local name=$1 ok=1
  for part in rc out err; do
    if ! diff -u <(normalize "$work/linux.$part") <(normalize "$work/wine.$part") > "$work/diff" 2>&1; then
      ok=0
      echo "--- $name: $part differs (Linux -, Wine +)"
      cat "$work/diff"
    fi
  done
  if [ $ok = 1 ]; then
    echo "same: $name (status $(cat "$work/linux.rc"), $(wc -l < "$work/linux.out") lines out, $(wc -l < "$work/linux.err") lines err)"
  else
    failures=$((failures + 1))
  fi
}


run_both "read" -- read
run_both "read --json" -- --json read
run_both "net-state" -- net-state
run_both "table" --routers 12 -- table
# One kind of event: which of several comes first depends on when the listener starts.
run_both "monitor" --event-every-ms 200 --event start:16 -- monitor --count 3
run_both "monitor --json" --event-every-ms 200 --event error:3 -- --json monitor --count 2
run_both "silent modem" --silent 0x09 -- read
run_both "bad usage" -- write --pan-id xyz

# A modem whose MAC address holds 0x11 (XON) and 0x13 (XOFF), on a terminal left with
# software flow control on: the port must take those bytes as data.
start_sim
stop_sim
sed 's/"macAddress": *"[^"]*"/"macAddress": "00:11:13:0c:11:13:00:01"/' "$work/state.json" > "$work/xon-state.json"
grep -q '00:11:13:0c:11:13:00:01' "$work/xon-state.json" || { echo "could not make the XON/XOFF state"; exit 1; }
STATE_TEMPLATE=$work/xon-state.json XON_TTY=1 run_both "XON/XOFF bytes in the answers" -- --json read
grep -q '"macAddress":"00:11:13:0c:11:13:00:01"' "$work/wine.out" ||
  { echo "Wine: the MAC address with XON/XOFF bytes did not come through"; failures=$((failures + 1)); }

# Write and read back: both steps against one vesksim per side.
for side in linux wine; do
  start_sim
  set +e
  if [ $side = linux ]; then
    timeout 60 "$veskctl" -p COM5 --quiet write --pan-id 00ab --channels 1,3,5-8 > "$work/$side.out" 2> "$work/$side.err" &&
      timeout 60 "$veskctl" -p COM5 --json read >> "$work/$side.out" 2>> "$work/$side.err"
  else
    timeout 60 "$WINE" "$veskctl_exe" -p COM5 --quiet write --pan-id 00ab --channels 1,3,5-8 > "$work/$side.out" 2> "$work/$side.err" &&
      timeout 60 "$WINE" "$veskctl_exe" -p COM5 --json read >> "$work/$side.out" 2>> "$work/$side.err"
  fi
  echo $? > "$work/$side.rc"
  set -e
  stop_sim
done
compare "write, then read back"
grep -q '"panId":"00ab"' "$work/wine.out" || { echo "Wine: the written PAN ID did not read back"; failures=$((failures + 1)); }

# A port that does not exist: the fixed text and status 3 on both; the reason is the system's.
rm -f "$WINEPREFIX/dosdevices/com9"
set +e
"$veskctl" -p COM9 read > "$work/linux.out" 2> "$work/linux.err"; echo $? > "$work/linux.rc"
"$WINE" "$veskctl_exe" -p COM9 read > "$work/wine.out" 2> "$work/wine.err"; echo $? > "$work/wine.rc"
set -e
head -n 1 "$work/linux.err" > "$work/linux.err1"; head -n 1 "$work/wine.err" > "$work/wine.err1"
mv "$work/linux.err1" "$work/linux.err"; mv "$work/wine.err1" "$work/wine.err"
compare "missing port"

if [ $failures -gt 0 ]; then
  echo "veskctl.exe under Wine: $failures case(s) differ from Linux"
  exit 1
fi
echo "veskctl.exe under Wine: every case as on Linux"
