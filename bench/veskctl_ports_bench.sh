#!/usr/bin/env bash
# veskctl on several ports at once: `write --profile` on one virtual modem, then on eight in
# parallel, three rounds; prints both times and their ratio (it should stay close to 1).
# Usage: bench/veskctl_ports_bench.sh [BUILD_DIR]   (default build)
set -euo pipefail
build=${1:-build}
sim=$build/tools/vesksim/vesksim
ctl=$build/tools/veskctl/veskctl
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for i in 1 2 3 4 5 6 7 8; do
  "$sim" --com "$i" > "$work/sim$i.out" 2>/dev/null &
  pids+=($!)
done
for i in 1 2 3 4 5 6 7 8; do
  until [ -s "$work/sim$i.out" ]; do sleep 0.05; done
done
# Every run changes every group: each profile differs from all before it.
for k in 0 1 2 3 4 5; do
  echo "{\"panId\":\"00a$k\",\"channels\":[$((k + 1))],\"uart\":{\"timeoutMs\":$((40 + k))}}" > "$work/p$k.json"
done
now() { date +%s.%N; }
for round in 0 1 2; do
  start=$(now)
  "$ctl" -q -p COM1 write --profile "$work/p$((2 * round)).json" > /dev/null
  one=$(awk "BEGIN { print $(now) - $start }")
  start=$(now)
  "$ctl" -q --ports COM1,COM2,COM3,COM4,COM5,COM6,COM7,COM8 write --profile "$work/p$((2 * round + 1)).json" > /dev/null
  eight=$(awk "BEGIN { print $(now) - $start }")
  awk "BEGIN { printf \"one modem %.3f s, eight modems %.3f s, ratio %.2f\\n\", $one, $eight, $eight / $one }"
done
