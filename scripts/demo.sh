#!/usr/bin/env bash
# Builds everything, starts the virtual modem on COM1 and opens veskConfig on it: press
# "Прочитать". The modem and the tool's stored choices live in a temporary settings folder
# (VESK_DEMO_HOME to keep them elsewhere); the modem stops when the tool exits.
# Without a display the tool runs under xvfb-run for VESK_DEMO_SECONDS (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh

build_dir=${BUILD_DIR:-build}
home=${VESK_DEMO_HOME:-$(mktemp -d)}
mkdir -p "$home"
export XDG_CONFIG_HOME=$home

"$build_dir/tools/vesksim/vesksim" --com 1 >"$home/vesksim.out" 2>"$home/vesksim.log" &
sim_pid=$!
cleanup() {
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  [ -n "${VESK_DEMO_HOME:-}" ] || rm -rf "$home"
}
trap cleanup EXIT

# The modem announces "COM1 <device>" once its pseudo-terminal is linked.
for _ in $(seq 100); do
  grep -q '^COM1 ' "$home/vesksim.out" 2>/dev/null && break
  kill -0 "$sim_pid" 2>/dev/null || { cat "$home/vesksim.log" >&2; exit 1; }
  sleep 0.05
done
grep -q '^COM1 ' "$home/vesksim.out" || { echo "vesksim did not start" >&2; exit 1; }
echo "virtual modem: $(cat "$home/vesksim.out")"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$build_dir/src/app/veskConfig"
else
  echo "no display: running veskConfig under xvfb-run for ${VESK_DEMO_SECONDS:-30} s"
  status=0
  timeout "${VESK_DEMO_SECONDS:-30}" xvfb-run -a "$build_dir/src/app/veskConfig" || status=$?
  [ "$status" -eq 124 ] || exit "$status"  # 124: ended by the time limit
fi
