#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy on the C++ files changed since a base commit
# (the first argument, default HEAD~1): each changed .cpp, and for a changed header the .cpp
# of the same name. Only files of this system's build are looked at (a *_win32.cpp is not);
# the build folder (BUILD_DIR, default build) must have been configured, since clang-tidy
# reads its compile_commands.json. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-HEAD~1}
build=${BUILD_DIR:-build}
./scripts/setup.sh clang-tidy >/dev/null
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json; configure the build first" >&2
  exit 1
fi

mapfile -t changed < <(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h')
declare -A wanted=()
for f in "${changed[@]}"; do
  case "$f" in
    *.cpp) wanted["$f"]=1 ;;
    *.h) [ -f "${f%.h}.cpp" ] && wanted["${f%.h}.cpp"]=1 ;;
  esac
done
files=()
for f in "${!wanted[@]}"; do
  grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && files+=("$f")
done
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: no C++ file of this build changed since $base"
  exit 0
fi
printf '%s\n' "${files[@]}" | sort | xargs -P "$(nproc)" -n 4 "$tidy" -p "$build" --quiet 2> >(grep -v ' warnings\? generated' >&2)
echo "tidy: ${#files[@]} changed files clean"
