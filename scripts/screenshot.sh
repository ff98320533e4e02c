#!/usr/bin/env bash
# Pictures of the desktop tool: the main window after a read from vesksim on COM1, and the
# other windows, as PNG files in $1 (default build/screenshots). Runs on the offscreen
# platform, or under Xvfb with SCREENSHOT_PLATFORM=xcb.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
build_dir=${BUILD_DIR:-build}
[ -f "$build_dir/build.ninja" ] || cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
cmake --build "$build_dir" --parallel 2 --target vesk_gui_screenshot
if [ "${SCREENSHOT_PLATFORM:-offscreen}" = xcb ] && [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build_dir/tests/gui/vesk_gui_screenshot" "$out"
fi
QT_QPA_PLATFORM=${SCREENSHOT_PLATFORM:-offscreen} exec "$build_dir/tests/gui/vesk_gui_screenshot" "$out"
