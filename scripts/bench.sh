#!/usr/bin/env bash
# Builds and runs the benchmarks: veskctl operations against their floor, the monitor at a
# saturated line, the desktop tool (under Xvfb with a session bus), several modems, the
# response receiver. Prints one Markdown table; writes the JSON to $BUILD_DIR/bench/bench.json
# (or --json FILE). --quick: a short run that only shows the benchmarks still work.
# Other arguments go to the driver (--only operations,monitor,desktop,modems,receiver).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh dbus-daemon   # the session bus the desktop tool starts with
build_dir=${BUILD_DIR:-build}
args=()
json="$build_dir/bench/bench.json"
while [ $# -gt 0 ]; do
  case "$1" in
    --json) json="$2"; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
fi
cmake --build "$build_dir" --parallel "$(nproc)" --target vesk_bench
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
"${driver[@]}"
