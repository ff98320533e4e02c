#!/usr/bin/env bash
# veskctl.exe under Wine through a real ser2net (rfc2217:// and tcp://) in front of the Linux
# vesksim, against the Linux veskctl:
#   wine_remote_check.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR
# The read over both schemes: exit status, stdout and stderr the same as on Linux. The
# monitor over rfc2217:// with ser2net killed under it: exit 1 and "устройство отключено от
# COM порта" as the last line, the time from the kill to the end reported. Every server and
# modem is started here on free loopback ports and ended by its pid.
set -euo pipefail
cd "$(dirname "$0")/.."
win_build=$(realpath "$1")
linux_build=$(realpath "$2")
veskctl_exe=$win_build/tools/veskctl/veskctl.exe
veskctl=$linux_build/tools/veskctl/veskctl
vesksim=$linux_build/tools/vesksim/vesksim
ser2net=$(command -v ser2net || echo /usr/sbin/ser2net)
echo "== veskctl.exe under Wine through ser2net"
source scripts/wine_prefix.sh "$win_build/wineprefix"

work=$(mktemp -d)
sim_pid=""
server_pid=""
stop() {  # stop PID_VARIABLE
  local pid=${!1}
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  printf -v "$1" '%s' ""
}
trap 'stop server_pid; stop sim_pid; wine_prefix_stop; rm -rf "$work"' EXIT
trap 'exit 124' TERM INT
export XDG_CONFIG_HOME=$work/xdg
mkdir -p "$XDG_CONFIG_HOME"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
listening() { grep -q "0100007F:$(printf '%04X' "$1") [0-9A-F:]* 0A" /proc/net/tcp; }

# A fresh vesksim (COM5 of this run's map) and ser2net in front of it: $rfc2217 and $tcp (the
# read loop takes them by name).
start_pair() {
  stop server_pid
  stop sim_pid
  "$vesksim" --com 5 --state "$work/state.json" > "$work/sim.out" 2> "$work/sim.err" &
  sim_pid=$!
  local line=""
  for _ in $(seq 600); do
    if [ "$(wc -l < "$work/sim.out")" -ge 1 ]; then line=$(head -n 1 "$work/sim.out"); break; fi
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.05
  done
  [[ $line == "COM5 "* ]] || { echo "vesksim did not start: $(cat "$work/sim.out" "$work/sim.err")" >&2; exit 1; }
  local pty=${line#COM5 } port_a port_b
  port_a=$(free_port)
  port_b=$(free_port)
  cat > "$work/ser2net.yaml" <<YAML
connection: &modem-rfc2217
  accepter: telnet(rfc2217),tcp,127.0.0.1,$port_a
  connector: serialdev,$pty,115200n81,local
connection: &modem-raw
  accepter: tcp,127.0.0.1,$port_b
  connector: serialdev,$pty,115200n81,local
YAML
  "$ser2net" -n -c "$work/ser2net.yaml" -P "$work/ser2net.pid" > "$work/ser2net.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 600); do
    listening "$port_a" && listening "$port_b" && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
  done
  if ! listening "$port_a" || ! listening "$port_b"; then
    echo "ser2net did not listen: $(cat "$work/ser2net.log")" >&2
    exit 1
  fi
  rfc2217=rfc2217://127.0.0.1:$port_a
  # shellcheck disable=SC2034
  tcp=tcp://127.0.0.1:$port_b
}

failures=0
for scheme in rfc2217 tcp; do
  for side in linux wine; do
    start_pair
    name=${!scheme}
    set +e
    if [ $side = linux ]; then
      timeout 60 "$veskctl" -p "$name" read > "$work/$side.out" 2> "$work/$side.err"
    else
      timeout 60 "$WINE" "$veskctl_exe" -p "$name" read > "$work/$side.out" 2> "$work/$side.err"
    fi
    echo $? > "$work/$side.rc"
    set -e
    # The port's name (its loopback port) differs from start to start.
    sed -i -E -e 's/\r$//' -e "s|$name|$scheme://SERVER|g" "$work/$side.out" "$work/$side.err"
  done
  same=1
  for part in rc out err; do
    if ! diff -u "$work/linux.$part" "$work/wine.$part"; then same=0; echo "--- read over $scheme://: $part differs (Linux -, Wine +)"; fi
  done
  if [ $same = 1 ] && [ "$(cat "$work/wine.rc")" = 0 ]; then
    echo "same: read over $scheme:// (status 0, $(wc -l < "$work/wine.out") lines out)"
  else
    failures=$((failures + 1))
  fi
done

# The monitor over rfc2217:// under Wine, ser2net killed under it.
start_pair
"$WINE" "$veskctl_exe" -p "$rfc2217" monitor > "$work/monitor.out" 2> "$work/monitor.err" &
ctl_pid=$!
for _ in $(seq 1200); do
  grep -q "мониторинг" "$work/monitor.err" 2>/dev/null && break
  kill -0 "$ctl_pid" 2>/dev/null || break
  sleep 0.05
done
if ! grep -q "мониторинг" "$work/monitor.err"; then
  echo "--- monitor under Wine did not start: $(cat "$work/monitor.err")"
  failures=$((failures + 1))
  kill "$ctl_pid" 2>/dev/null || true
else
  killed_at=$(date +%s%N)
  kill -KILL "$server_pid"; wait "$server_pid" 2>/dev/null || true
  server_pid=""
  set +e
  for _ in $(seq 600); do kill -0 "$ctl_pid" 2>/dev/null || break; sleep 0.01; done
  ended_at=$(date +%s%N)
  kill "$ctl_pid" 2>/dev/null
  wait "$ctl_pid"
  rc=$?
  set -e
  last=$(tr -d '\r' < "$work/monitor.err" | tail -n 1)
  ms=$(( (ended_at - killed_at) / 1000000 ))
  if [ "$rc" = 1 ] && [ "$last" = "устройство отключено от COM порта" ]; then
    echo "monitor over rfc2217:// under Wine, ser2net killed: exit 1, device gone, ended $ms ms after the kill"
  else
    echo "--- monitor over rfc2217:// under Wine, ser2net killed: exit $rc, last line \"$last\" ($ms ms after the kill)"
    failures=$((failures + 1))
  fi
fi

if [ $failures -gt 0 ]; then
  echo "veskctl.exe under Wine through ser2net: $failures case(s) failed"
  exit 1
fi
echo "veskctl.exe under Wine through ser2net: every case as on Linux"
