#!/usr/bin/env bash
# Builds and runs the benchmarks: veskctl operations against their floor, the monitor at a
# saturated line, the desktop tool (under Xvfb with a session bus), several modems, the
# response receiver, veskctl over rfc2217:// through a real ser2net against the pty directly.
# Prints one Markdown table; writes the JSON to $BUILD_DIR/bench/bench.json (or --json FILE).
# --quick: a short run that only shows the benchmarks still work. Other arguments go to the
# driver (--only operations,monitor,desktop,modems,receiver,map,remote); the
# section "ansible" (the vesk.modem collection on a fleet of vesksim modems,
# bench/ansible_fleet_bench.py, figures in $BUILD_DIR/bench/ansible.json) runs after the driver.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh dbus-daemon ansible-core   # the session bus the desktop tool starts with; Ansible
build_dir=${BUILD_DIR:-build}
args=()
json="$build_dir/bench/bench.json"
ansible=1
run_driver=1
quick=()
while [ $# -gt 0 ]; do
  case "$1" in
    --json) json="$2"; shift 2 ;;
    --only)
      # "ansible" is not the driver's: taken out of the list; the driver runs for the rest.
      sections=$(printf '%s' "$2" | tr ',' '\n' | grep -vx ansible | paste -sd, || true)
      printf '%s' "$2" | tr ',' '\n' | grep -qx ansible || ansible=0
      if [ -n "$sections" ]; then args+=(--only "$sections"); else run_driver=0; fi
      shift 2 ;;
    --quick) quick=(--quick); args+=("$1"); shift ;;
    *) args+=("$1"); shift ;;
  esac
done

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
fi
targets=(veskctl vesksim)
[ "$run_driver" = 0 ] || targets+=(vesk_bench)
cmake --build "$build_dir" --parallel "$(nproc)" --target "${targets[@]}"
mkdir -p "$(dirname "$json")"
driver=("$build_dir/bench/vesk_bench" --json "$json" "${args[@]}")

# The desktop tool is measured as a user runs it: on an X display with a session bus already
# running (a bus started for the tool alone would be counted in its start).
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  driver=(xvfb-run -a -s "-screen 0 1280x1024x24" "${driver[@]}")
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  driver=(dbus-run-session -- "${driver[@]}")
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
[ -n "${DISPLAY:-}" ] || command -v xvfb-run >/dev/null || export QT_QPA_PLATFORM=offscreen
[ "$run_driver" = 0 ] || "${driver[@]}"

# Ansible on a fleet: 32 modems with forks 8 against one modem (--quick: 4 with forks 2).
if [ "$ansible" = 1 ]; then
  VESK_BUILD_DIR="$build_dir" /usr/bin/python3 bench/ansible_fleet_bench.py "${quick[@]}" \
    --json "$(dirname "$json")/ansible.json"
fi
