#!/usr/bin/env bash
# Self-test of check_includes.sh: small trees with one include each, which the check must pass
# or refuse, relative paths and bare names included.
set -euo pipefail
cd "$(dirname "$0")/.."
check="$PWD/scripts/check_includes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files every tree has, each under its layer.
base_files=(
  src/app/veskconfig_dlg.h src/modem/modem_client.h src/protocol/frame.h src/windows/vesk_monitor.h
  src/core/clock.h tools/veskctl/probe.h tools/vesksim/sim_state.h tests/support/scripted_device.h
)

# expected result (ok | refused), the including file, its include line
cases=(
  'refused|src/windows/w.cpp|#include "../app/veskconfig_dlg.h"'
  'refused|src/windows/w.cpp|#include "app/veskconfig_dlg.h"'
  'refused|src/serial/s.cpp|#include "../modem/modem_client.h"'
  'refused|src/serial/s.cpp|#include "./../modem/modem_client.h"'
  'refused|tools/vesksim/v.cpp|#include "../veskctl/probe.h"'
  'refused|tools/vesksim/v.cpp|#include "probe.h"'
  'refused|src/core/c.cpp|  #  include "../../tools/vesksim/sim_state.h"'
  'refused|tests/unit/t.cpp|#include "../../src/windows/vesk_monitor.h"'
  'refused|src/modem/m.cpp|#include "scripted_device.h"'
  'ok|src/windows/w.cpp|#include "../modem/modem_client.h"'
  'ok|src/windows/w.cpp|#include "vesk_monitor.h"'
  'ok|src/modem/m.cpp|#include "../protocol/frame.h"'
  'ok|src/modem/m.cpp|#include "vesk_version.h"'
  'ok|tools/vesksim/v.cpp|#include "sim_state.h"'
  'ok|tests/unit/t.cpp|#include "probe.h"'
  'ok|tests/gui/g.cpp|#include "../../src/app/veskconfig_dlg.h"'
)

failures=0
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r expected file line <<<"$c"
  n=$((n + 1))
  tree="$work/$n"
  for f in "${base_files[@]}" "$file"; do mkdir -p "$tree/$(dirname "$f")" && touch "$tree/$f"; done
  printf '%s\n' "$line" >"$tree/$file"
  if "$check" "$tree" >"$tree.out" 2>&1; then got=ok; else got=refused; fi
  if [ "$got" != "$expected" ]; then
    echo "check_includes_test: $file with '$line': expected $expected, got $got" >&2
    sed 's/^/  /' "$tree.out" >&2
    failures=$((failures + 1))
  elif [ "$got" = refused ] && ! grep -q "wrong include direction: $file:1:" "$tree.out"; then
    echo "check_includes_test: $file with '$line': refused without naming the file and line" >&2
    sed 's/^/  /' "$tree.out" >&2
    failures=$((failures + 1))
  fi
done
if [ "$failures" -ne 0 ]; then
  echo "check_includes_test: $failures of $n cases failed" >&2
  exit 1
fi
echo "check_includes_test: $n cases as expected"
