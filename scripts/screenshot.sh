#!/usr/bin/env bash
# Pictures of the desktop tool: the main window after a read from vesksim on COM1, and the
# other windows (the secondary ones with content), as PNG files in $1 (default
# build/screenshots), with a question box and a message box. Runs on the offscreen platform, or
# under Xvfb with SCREENSHOT_PLATFORM=xcb. SCREENSHOT_SCALE=2 (or 1.5) draws the windows as a
# HiDPI screen shows them.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
build_dir=${BUILD_DIR:-build}
[ -f "$build_dir/build.ninja" ] || cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
cmake --build "$build_dir" --parallel 2 --target vesk_gui_screenshot vesk_gui_tests
platform=${SCREENSHOT_PLATFORM:-offscreen}
export QT_SCALE_FACTOR=${SCREENSHOT_SCALE:-1}
run=()
if [ "$platform" = xcb ] && [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a -s "-screen 0 1280x1024x24"); fi
QT_QPA_PLATFORM=$platform "${run[@]}" "$build_dir/tests/gui/vesk_gui_screenshot" "$out"
# The three secondary windows with content (network state, twelve routers, a few events, all
# from vesksim), in place of the pictures of the empty windows.
mkdir -p "$build_dir/tests/gui/tmp"
QT_QPA_PLATFORM=$platform VESK_TEST_TMP="$(realpath "$build_dir/tests/gui/tmp")" VESK_SCREENSHOT_DIR="$(realpath "$out")" \
  "${run[@]}" "$build_dir/tests/gui/vesk_gui_tests" --gtest_filter='SecondaryWindowScreenshots.*' --gtest_brief=1
